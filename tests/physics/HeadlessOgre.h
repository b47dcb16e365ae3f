#pragma once

#include <OGRE/OgreVector.h>

#include <functional>
#include <string>

namespace Ogre {
class Root;
class SceneManager;
}  // namespace Ogre

namespace vandu::test {

// OGRE's scene graph without a window or render system, shared by the whole
// test program: one root (a process may have only one)
// and a few box meshes made in code:
//   "Robot.mesh"  8 x 5 x 12.6   "Wheel.mesh"  1 x 2 x 2 (radius 1)
//   "Crate.mesh"  10 x 10 x 10   "Ball.mesh"   6 x 6 x 6
//   "Flat.mesh"   a 40 x 40 square at y = 0, two triangles
//   "Ramp.mesh"   the media folder's ramp: 40 x 8 x 80, its base at y = 0
//   "ExampleRobot.mesh" 18.214 x 7.08 x 16.6475 and "ExampleWheel.mesh"
//   2.08 x 5 x 5 (radius 2.5): the extents of the media folder's robot and
//   wheel, which give the example robots their masses and wheel radius
Ogre::Root& headlessRoot();
// Destroys the root and everything made with it (at the end of a program).
void shutdownHeadlessRoot();
// A fresh generic scene manager; destroy it with destroySceneManager.
Ogre::SceneManager* createSceneManager();
void destroySceneManager(Ogre::SceneManager* sceneManager);

// Makes a box mesh of the given size centred on the origin.
void makeBoxMesh(const std::string& name, const Ogre::Vector3& size);

// Writes "terrain.cfg" and an 8-bit grey height map "heights.pgm" of
// pageSize x pageSize pixels into folder (made if missing); level (i, j)
// gives the grey level 0..255 of pixel (i, j). Returns the config's path.
std::string writeTerrain(const std::string& folder, int pageSize, double worldSize,
                         double maxHeight, const std::function<int(int, int)>& level);

// A fresh empty folder under the system's temporary folder.
std::string temporaryFolder(const std::string& name);

}  // namespace vandu::test
