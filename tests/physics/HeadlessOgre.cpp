/*
 * Builds one OGRE engine without a window the first time headlessRoot is called, fills its mesh
 * manager with shapes computed in code, and hands the same root to later callers. The scene
 * manager functions and makeBoxMesh go through headlessRoot, so whichever runs first sets the
 * engine up. They share the engine pointer, which shutdownHeadlessRoot clears. The remaining
 * functions need no engine: they write a height map and its config, and make per-process temporary
 * folders.
 */
#include "tests/physics/HeadlessOgre.h"

#include "tests/support/HeadlessEngine.h"

#include <OGRE/OgreManualObject.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

namespace vandu::test {

namespace {

testing::HeadlessEngine* engine = nullptr;

void makeFlatMesh(Ogre::SceneManager* sceneManager) {
    Ogre::ManualObject* manual = sceneManager->createManualObject("FlatMaker");
    manual->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    manual->position(-20, 0, -20);
    manual->position(20, 0, -20);
    manual->position(20, 0, 20);
    manual->position(-20, 0, 20);
    // The corner order makes the normals point up: 0, 2, 1 has the edges (40, 0, 40) and (40, 0,
    // 0), whose cross product lies along +y.
    manual->triangle(0, 2, 1);
    manual->triangle(0, 3, 2);
    manual->end();
    manual->convertToMesh("Flat.mesh");
    sceneManager->destroyManualObject(manual);
}

// The media folder's ramp: 40 wide along x, up from z = -40 to a flat top
// 8 high between z = -10 and 10, down again to z = 40, closed underneath.
void makeRampMesh(Ogre::SceneManager* sceneManager) {
    Ogre::ManualObject* manual = sceneManager->createManualObject("RampMaker");
    manual->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    const float w = 20, h = 8, foot = 40, shoulder = 10;
    const Ogre::Vector3 corners[] = {{-w, 0, -foot}, {w, 0, -foot}, {w, h, -shoulder}, {-w, h, -shoulder},
                                     {-w, h, shoulder}, {w, h, shoulder}, {w, 0, foot},   {-w, 0, foot}};
    for (const Ogre::Vector3& corner : corners) {
        manual->position(corner);
    }
    // a b c d e f g k = 0 .. 7
    manual->quad(1, 0, 3, 2);
    manual->quad(2, 3, 4, 5);
    manual->quad(5, 4, 7, 6);
    manual->quad(6, 7, 0, 1);
    // Each side is a trapezoid cut into two triangles; the two sides wind opposite ways so that
    // both face outwards.
    manual->triangle(1, 2, 5);
    manual->triangle(1, 5, 6);
    manual->triangle(0, 4, 3);
    manual->triangle(0, 7, 4);
    manual->end();
    manual->convertToMesh("Ramp.mesh");
    sceneManager->destroyManualObject(manual);
}

}  // namespace

Ogre::Root& headlessRoot() {
    if (!engine) {
        // The log stays in memory.
        engine = new testing::HeadlessEngine(testing::HeadlessEngine::plainRoot(""), testing::HeadlessParts{});
        // engine must be set by now: makeBoxMesh calls headlessRoot itself, and a null engine
        // would start the set-up again without end.
        makeBoxMesh("Robot.mesh", Ogre::Vector3(8, 5, 12.6f));
        makeBoxMesh("Wheel.mesh", Ogre::Vector3(1, 2, 2));
        makeBoxMesh("Crate.mesh", Ogre::Vector3(10, 10, 10));
        makeBoxMesh("Ball.mesh", Ogre::Vector3(6, 6, 6));
        makeBoxMesh("ExampleRobot.mesh", Ogre::Vector3(18.214f, 7.08f, 16.6475f));
        makeBoxMesh("ExampleWheel.mesh", Ogre::Vector3(2.08f, 5, 5));
        Ogre::SceneManager* maker = engine->root().createSceneManager();
        makeFlatMesh(maker);
        makeRampMesh(maker);
        // The meshes belong to the mesh manager, so they outlive the scene manager they were made
        // with.
        engine->root().destroySceneManager(maker);
    }
    return engine->root();
}

void shutdownHeadlessRoot() {
    if (engine) {
        // The meshes go while the mesh manager still exists. A second call finds engine null and
        // does nothing.
        Ogre::MeshManager::getSingleton().removeAll();
        delete engine;
        engine = nullptr;
    }
}

Ogre::SceneManager* createSceneManager() { return headlessRoot().createSceneManager(); }

void destroySceneManager(Ogre::SceneManager* sceneManager) {
    // Must come before shutdownHeadlessRoot; afterwards headlessRoot would build a new root that
    // does not know this scene manager.
    headlessRoot().destroySceneManager(sceneManager);
}

void makeBoxMesh(const std::string& name, const Ogre::Vector3& size) {
    Ogre::SceneManager* maker = headlessRoot().createSceneManager();
    Ogre::ManualObject* manual = maker->createManualObject("BoxMaker");
    manual->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    const Ogre::Vector3 h = size / 2;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of corner pick the signs of x, y and z: corner 5 is binary 101, which gives
        // (h.x, -h.y, h.z).
        manual->position((corner & 1) ? h.x : -h.x, (corner & 2) ? h.y : -h.y,
                         (corner & 4) ? h.z : -h.z);
    }
    // Each face lists its corners counter-clockwise as seen from outside, so its normal points out
    // of the box.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        manual->quad(f[0], f[1], f[2], f[3]);
    }
    manual->end();
    manual->convertToMesh(name);
    maker->destroyManualObject(manual);
    headlessRoot().destroySceneManager(maker);
}

std::string writeTerrain(const std::string& folder, int pageSize, double worldSize,
                         double maxHeight, const std::function<int(int, int)>& level) {
    std::filesystem::create_directories(folder);
    {
        std::ofstream image(folder + "/heights.pgm", std::ios::binary);
        image << "P5\n" << pageSize << " " << pageSize << "\n255\n";
        for (int j = 0; j < pageSize; ++j) {
            for (int i = 0; i < pageSize; ++i) {
                // One byte per pixel, with i running fastest; the cast keeps the low 8 bits, so a
                // level of 256 would be stored as 0.
                image.put(static_cast<char>(level(i, j)));
            }
        }
    }
    const std::string path = folder + "/terrain.cfg";
    std::ofstream config(path);
    config << "# terrain for the physics tests\n"
           << "WorldTexture=heights.pgm\n"
           << "Heightmap.image=heights.pgm\n"
           << "PageSize=" << pageSize << "\n"
           << "TileSize=" << pageSize << "\n"
           << "PageWorldX=" << worldSize << "\n"
           << "PageWorldZ=" << worldSize << "\n"
           << "MaxHeight=" << maxHeight << "\n";
    return path;
}

std::string temporaryFolder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("vandu-physics-" + name + "-" + std::to_string(::getpid()));
    // A second call with the same name in one process empties the earlier folder; the process id
    // keeps parallel runs apart.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

}  // namespace vandu::test
