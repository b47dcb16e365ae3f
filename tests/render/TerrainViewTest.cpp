// The terrain's picture against the physics' terrain: the drawn surface is
// the collider's surface, node for node and between the nodes, and the ray
// that places the marker finds the first point where a line of sight meets
// it. OGRE without a render system; the media's default terrain and small
// hand-made ones.
#include <OgreCamera.h>
#include <OgreHardwareBuffer.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <gtest/gtest.h>
#include <ode/ode.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "physics/TerrainHeightSource.h"
#include "physics/TerrainShape.h"
#include "render/TerrainView.h"
#include "tests/render/StudioTestEngine.h"

namespace vandu::test {
namespace {

namespace fs = std::filesystem;

const std::string mediaTerrain = VANDU_MEDIA_DIR "/config/terrain.cfg";

// The vertex positions and triangles of one drawn tile, read back from its
// buffers.
struct TileGeometry {
    std::vector<Ogre::Vector3> positions;
    std::vector<unsigned> indices;

    explicit TileGeometry(Ogre::ManualObject& tile) {
        const Ogre::RenderOperation* op = tile.getSections().front()->getRenderOperation();
        const Ogre::VertexElement* element =
            op->vertexData->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
        Ogre::HardwareVertexBufferSharedPtr buffer = op->vertexData->vertexBufferBinding->getBuffer(element->getSource());
        const auto* base = static_cast<const unsigned char*>(buffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY));
        for (std::size_t v = 0; v < op->vertexData->vertexCount; ++v) {
            float* p = nullptr;
            element->baseVertexPointerToElement(const_cast<unsigned char*>(base) + v * buffer->getVertexSize(), &p);
            positions.emplace_back(p[0], p[1], p[2]);
        }
        buffer->unlock();
        Ogre::HardwareIndexBufferSharedPtr index = op->indexData->indexBuffer;
        const void* data = index->lock(Ogre::HardwareBuffer::HBL_READ_ONLY);
        for (std::size_t i = 0; i < op->indexData->indexCount; ++i)
            indices.push_back(index->getType() == Ogre::HardwareIndexBuffer::IT_16BIT
                                  ? static_cast<const Ogre::uint16*>(data)[i]
                                  : static_cast<const Ogre::uint32*>(data)[i]);
        index->unlock();
    }
};

// The first point where the ray meets the height field, found the slow way:
// small steps along the ray until it is below the surface, then halving.
std::optional<Ogre::Vector3> marchToSurface(const TerrainHeightMap& map, const Ogre::Ray& ray, double length) {
    auto above = [&](double t) {
        const Ogre::Vector3 p = ray.getPoint(Ogre::Real(t));
        const std::optional<double> h = map.heightAt(p.x, p.z);
        return !h || p.y > *h;
    };
    const double step = map.spacing() / 8;
    for (double t = step; t < length; t += step) {
        const Ogre::Vector3 p = ray.getPoint(Ogre::Real(t));
        if (!map.heightAt(p.x, p.z) || above(t)) continue;
        double low = t - step, high = t;
        for (int k = 0; k < 60; ++k) {
            const double middle = (low + high) / 2;
            (above(middle) ? low : high) = middle;
        }
        return ray.getPoint(Ogre::Real(high));
    }
    return std::nullopt;
}

class TerrainViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dInitODE2(0); }
    static void TearDownTestSuite() { dCloseODE(); }

    TerrainViewTest()
        : engine_(VANDU_RENDER_TEST_DIR, ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

    Ogre::SceneManager& scene() { return *engine_.registry().sceneManager(1); }

    // A terrain of its own: a PGM height map of the given grey levels
    // (rows along z), MaxHeight 255 so that a level is its height.
    std::string writeTerrain(const std::vector<std::vector<int>>& levels, double side, const std::string& extra = "") {
        const std::string folder = engine_.folder() + "terrain";
        fs::create_directories(folder);
        std::ofstream image(folder + "/heights.pgm");
        image << "P2\n" << levels[0].size() << " " << levels.size() << "\n255\n";
        for (const auto& row : levels) {
            for (int level : row) image << level << " ";
            image << "\n";
        }
        image.close();
        std::ofstream config(folder + "/small.cfg");
        config << "Heightmap.image=heights.pgm\nPageSize=" << levels.size() - 1 << "\nPageWorldX=" << side
               << "\nPageWorldZ=" << side << "\nMaxHeight=255\n" << extra;
        return folder + "/small.cfg";
    }

    StudioTestEngine engine_;
    TerrainView view_;
};

TEST_F(TerrainViewTest, DrawnSurfaceIsThePhysicsTerrain) {
    std::string error;
    ASSERT_TRUE(view_.load(scene(), mediaTerrain, error)) << error;
    EXPECT_EQ(error, "");
    std::unique_ptr<TerrainShape> physics = TerrainShape::create(mediaTerrain, nullptr, error);
    ASSERT_NE(physics, nullptr) << error;
    const TerrainHeightMap& map = view_.heights();
    ASSERT_EQ(map.cells(), physics->heightMap().cells());
    EXPECT_EQ(view_.sideLength(), physics->config().pageWorldX);
    const Ogre::Real above = Ogre::Real(map.maxHeight() + 1);

    // Every drawn vertex is a node of the physics' height field.
    ASSERT_TRUE(scene().hasSceneNode(TerrainView::nodeName));
    std::size_t vertices = 0, triangles = 0;
    for (Ogre::ManualObject* tile : view_.tiles()) {
        // On a node of its own, which the camera can cull.
        ASSERT_NE(tile->getParentSceneNode(), nullptr);
        EXPECT_EQ(tile->getParentSceneNode()->getParentSceneNode(), scene().getSceneNode(TerrainView::nodeName));
        EXPECT_EQ(tile->getParentSceneNode()->numAttachedObjects(), 1u) << "only its level 0 is built";
        const TileGeometry geometry(*tile);
        vertices += geometry.positions.size();
        triangles += geometry.indices.size() / 3;
        for (const Ogre::Vector3& p : geometry.positions) {
            const double i = p.x / map.spacing(), j = p.z / map.spacing();
            ASSERT_NEAR(i, std::round(i), 1e-3);
            ASSERT_NEAR(j, std::round(j), 1e-3);
            ASSERT_NEAR(p.y, physics->heightAt(Ogre::Vector3(p.x, above, p.z)), 1e-3) << p;
        }
        // Each cell is cut along the diagonal the collider uses, from (i+1, j)
        // to (i, j+1), and every triangle faces up.
        const std::vector<std::vector<std::pair<int, int>>> halves = {{{0, 0}, {1, 0}, {0, 1}},
                                                                      {{1, 0}, {1, 1}, {0, 1}}};
        for (std::size_t t = 0; t + 2 < geometry.indices.size(); t += 3) {
            const Ogre::Vector3 corners[3] = {geometry.positions[geometry.indices[t]],
                                              geometry.positions[geometry.indices[t + 1]],
                                              geometry.positions[geometry.indices[t + 2]]};
            ASSERT_GT((corners[1] - corners[0]).crossProduct(corners[2] - corners[0]).y, 0);
            const int cellI = int(std::round(std::min({corners[0].x, corners[1].x, corners[2].x}) / map.spacing()));
            const int cellJ = int(std::round(std::min({corners[0].z, corners[1].z, corners[2].z}) / map.spacing()));
            std::vector<std::pair<int, int>> inCell;
            for (const Ogre::Vector3& c : corners)
                inCell.emplace_back(int(std::round(c.x / map.spacing())) - cellI,
                                    int(std::round(c.z / map.spacing())) - cellJ);
            std::sort(inCell.begin(), inCell.end());
            std::vector<std::pair<int, int>> first = halves[0], second = halves[1];
            std::sort(first.begin(), first.end());
            std::sort(second.begin(), second.end());
            ASSERT_TRUE(inCell == first || inCell == second) << "cell " << cellI << ", " << cellJ;
        }
    }
    const std::size_t cells = std::size_t(map.cells());
    EXPECT_EQ(triangles, 2 * cells * cells);
    EXPECT_GE(vertices, (cells + 1) * (cells + 1));
    EXPECT_GT(view_.tiles().size(), 1u) << "cut into tiles the camera can cull";

    // Between the nodes: a vertical line of sight meets the drawn surface at
    // the collider's height.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> along(0, view_.sideLength());
    for (int k = 0; k < 2000; ++k) {
        const Ogre::Real x = Ogre::Real(along(random)), z = Ogre::Real(along(random));
        Ogre::Vector3 hit;
        ASSERT_TRUE(view_.intersect(Ogre::Ray({x, above, z}, Ogre::Vector3::NEGATIVE_UNIT_Y), hit)) << x << ", " << z;
        ASSERT_NEAR(hit.y, physics->heightAt(Ogre::Vector3(x, above, z)), 1e-2) << x << ", " << z;
        ASSERT_NEAR(hit.x, x, 1e-3);
        ASSERT_NEAR(hit.z, z, 1e-3);
    }
}

// The collider asks for node heights at coordinates that pass through
// floating point; with a side that is not a whole number the last row and
// column must still meet the drawn nodes instead of standing up as walls.
TEST_F(TerrainViewTest, TheColliderMeetsTheDrawnNodesForAnySide) {
    struct FromMap : TerrainHeightSource {
        double heightAt(const Ogre::Vector3& point) override { return shape->heightAt(point); }
        TerrainShape* shape = nullptr;
    };
    const std::vector<std::vector<int>> levels = {
        {10, 20, 30, 40, 50}, {15, 25, 35, 45, 55}, {5, 60, 5, 60, 5}, {90, 80, 70, 60, 50}, {33, 44, 55, 66, 77}};
    for (const double side : {7.7, 99.9, 1000.3, 0.3, 77.7}) {
        SCOPED_TRACE(side);
        std::string error;
        const std::string config = writeTerrain(levels, side);
        ASSERT_TRUE(view_.load(scene(), config, error)) << error;
        std::unique_ptr<TerrainShape> physics = TerrainShape::create(config, nullptr, error);
        ASSERT_NE(physics, nullptr) << error;
        FromMap source;
        source.shape = physics.get();
        physics->setHeightSource(&source);
        const double spacing = view_.heights().spacing();
        const double centre = view_.sideLength() / 2;
        for (Ogre::ManualObject* tile : view_.tiles()) {
            for (const Ogre::Vector3& p : TileGeometry(*tile).positions) {
                // Just inside the square, where a ray meets the collider.
                const double x = p.x + (centre - p.x) * 1e-4, z = p.z + (centre - p.z) * 1e-4;
                dGeomID ray = dCreateRay(nullptr, 1000);
                dGeomRaySet(ray, x, 500, z, 0, -1, 0);
                dContactGeom contact{};
                const int found = dCollide(physics->geometry(), ray, 1, &contact, sizeof contact);
                dGeomDestroy(ray);
                ASSERT_EQ(found, 1) << p;
                EXPECT_NEAR(contact.pos[1], p.y, 1e-2 + 2e-4 * 255 * side / spacing) << p;
            }
        }
    }
}

// How far a drawn tile strays from the height field: at every node of the
// field under one of its triangles, the difference between the node's
// height and the triangle's height there.
double strayOf(const TileGeometry& geometry, const TerrainHeightMap& map) {
    double worst = 0.0;
    const double s = map.spacing();
    for (std::size_t t = 0; t + 2 < geometry.indices.size(); t += 3) {
        const Ogre::Vector3 a = geometry.positions[geometry.indices[t]];
        const Ogre::Vector3 b = geometry.positions[geometry.indices[t + 1]];
        const Ogre::Vector3 c = geometry.positions[geometry.indices[t + 2]];
        const double det = double(b.x - a.x) * (c.z - a.z) - double(c.x - a.x) * (b.z - a.z);
        const int i0 = int(std::round(std::min({a.x, b.x, c.x}) / s)), i1 = int(std::round(std::max({a.x, b.x, c.x}) / s));
        const int j0 = int(std::round(std::min({a.z, b.z, c.z}) / s)), j1 = int(std::round(std::max({a.z, b.z, c.z}) / s));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const double x = i * s, z = j * s;
                const double wb = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / det;
                const double wc = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / det;
                if (wb < -1e-4 || wc < -1e-4 || wb + wc > 1 + 1e-4) continue;
                const double drawn = a.y + wb * (b.y - a.y) + wc * (c.y - a.y);
                worst = std::max(worst, std::fabs(drawn - map.nodeHeight(i, j)));
            }
    }
    return worst;
}

// Tiles show every second, fourth, eighth or sixteenth node where that
// strays from the full field by no more than the terrain's pixel error: still
// nodes of the physics' height field, one level shown per tile, the flat
// arena coarse even under the camera, hills near the camera at full detail
// and far ones coarser.
TEST_F(TerrainViewTest, TilesShowTheCoarsestLevelWithinThePixelError) {
    std::string error;
    ASSERT_TRUE(view_.load(scene(), mediaTerrain, error)) << error;
    const TerrainHeightMap& map = view_.heights();
    const double tileSide = TerrainView::tileCells * map.spacing();
    const int perSide = (map.cells() + TerrainView::tileCells - 1) / TerrainView::tileCells;
    const Ogre::Vector3 eye(100, 100, 100);  // in tile (0, 0), within its heights
    const double projection = TerrainView::defaultProjection;
    view_.showLevelsFor(eye, projection);
    int shownLevels[TerrainView::detailLevels] = {};
    for (int ti = 0; ti < perSide; ++ti)
        for (int tj = 0; tj < perSide; ++tj) {
            int visible = 0, shown = -1;
            for (int level = 0; level < TerrainView::detailLevels; ++level) {
                const std::string name = std::string(TerrainView::tilePrefix) + std::to_string(ti) + "_" +
                                         std::to_string(tj) + "_" + std::to_string(level);
                Ogre::ManualObject* tile = view_.tile(ti, tj, level);
                ASSERT_NE(tile, nullptr) << name;
                ASSERT_TRUE(scene().hasManualObject(name)) << name;
                if (tile->getVisible()) ++visible, shown = level;
                const TileGeometry geometry(*tile);
                for (const Ogre::Vector3& p : geometry.positions)
                    ASSERT_NEAR(p.y, map.heightAt(p.x, p.z).value_or(-1e9), 1e-3) << name << " " << p;
                // The error the view goes by is the one drawn.
                ASSERT_NEAR(strayOf(geometry, map), view_.levelError(ti, tj, level), 1e-3) << name;
            }
            ASSERT_EQ(visible, 1) << ti << ", " << tj;
            ++shownLevels[shown];
            const Ogre::AxisAlignedBox box(Ogre::Real(ti * tileSide), -1000, Ogre::Real(tj * tileSide),
                                           Ogre::Real((ti + 1) * tileSide), 1000, Ogre::Real((tj + 1) * tileSide));
            const double distance = box.distance(eye);
            // Within the pixel error, and the next coarser level would not be.
            EXPECT_LE(view_.levelError(ti, tj, shown) * projection, distance * view_.pixelError() + 1e-6)
                << ti << ", " << tj;
            if (shown + 1 < TerrainView::detailLevels) {
                EXPECT_GT(view_.levelError(ti, tj, shown + 1) * projection, distance * view_.pixelError())
                    << ti << ", " << tj;
            }
        }
    EXPECT_GT(view_.levelError(0, 0, 1), 0) << "a hilly corner";
    EXPECT_TRUE(scene().getManualObject("Terrain_Tile_0_0_0")->getVisible()) << "full detail under the eye";
    EXPECT_GT(shownLevels[TerrainView::detailLevels - 1], 0) << "the coarsest level far away";
    // The arena in the middle is flat: every level is exact there, and the
    // coarsest is shown even right under the camera.
    const int middle = perSide / 2;
    const Ogre::Vector3 overArena(Ogre::Real(view_.sideLength() / 2), 50, Ogre::Real(view_.sideLength() / 2));
    view_.showLevelsFor(overArena, projection);
    for (int level = 0; level < TerrainView::detailLevels; ++level)
        EXPECT_EQ(view_.levelError(middle, middle, level), 0) << level;
    EXPECT_TRUE(view_.tile(middle, middle, TerrainView::detailLevels - 1)->getVisible());
    // Fewer nodes per level: 33 a side, then 17, 9, 5 and 3.
    for (int level = 0; level < TerrainView::detailLevels; ++level) {
        const TileGeometry geometry(*scene().getManualObject("Terrain_Tile_1_1_" + std::to_string(level)));
        const std::size_t side = std::size_t(TerrainView::tileCells >> level) + 1;
        EXPECT_EQ(geometry.positions.size(), side * side) << level;
    }
    // Seen from the other corner, the near tile is the far one.
    view_.showLevelsFor(Ogre::Vector3(Ogre::Real(view_.sideLength() - 100), 300, Ogre::Real(view_.sideLength() - 100)),
                        projection);
    EXPECT_FALSE(scene().getManualObject("Terrain_Tile_0_0_0")->getVisible());
    // A view of twice the pixels needs at least as much detail everywhere.
    int coarse = 0, fine = 0;
    view_.showLevelsFor(eye, projection);
    for (int ti = 0; ti < perSide; ++ti)
        for (int tj = 0; tj < perSide; ++tj)
            for (int level = 0; level < TerrainView::detailLevels; ++level)
                if (view_.tile(ti, tj, level)->getVisible()) coarse += level;
    view_.showLevelsFor(eye, 2 * projection);
    for (int ti = 0; ti < perSide; ++ti)
        for (int tj = 0; tj < perSide; ++tj)
            for (int level = 0; level < TerrainView::detailLevels; ++level)
                if (view_.tile(ti, tj, level)->getVisible()) fine += level;
    EXPECT_LT(fine, coarse);
}

// The pixel error comes from the configuration's "MaxPixelError", within
// bounds; a missing or unusable one means a single pixel.
TEST_F(TerrainViewTest, PixelErrorFromTheConfiguration) {
    const std::vector<std::vector<int>> levels = {{0, 9, 0}, {9, 0, 9}, {0, 9, 0}};
    const struct {
        const char* line;
        double pixels;
    } cases[] = {{"", 1.0},
                 {"MaxPixelError=3\n", 3.0},
                 {"MaxPixelError: 2.5\n", 2.5},
                 {"MaxPixelError=0.1\n", TerrainView::minPixelError},
                 {"MaxPixelError=1000\n", TerrainView::maxPixelError},
                 {"MaxPixelError=-2\n", 1.0},
                 {"MaxPixelError=many\n", 1.0},
                 {"MaxPixelError=nan\n", 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        ASSERT_TRUE(view_.load(scene(), writeTerrain(levels, 100, c.line), error)) << error;
        EXPECT_EQ(view_.pixelError(), c.pixels);
    }
    std::string error;
    ASSERT_TRUE(view_.load(scene(), mediaTerrain, error)) << error;
    EXPECT_EQ(view_.pixelError(), 3.0) << "the media's terrain says 3";
}

// Where tiles of different detail meet, the seam is closed: each tile's
// skirt hangs below its edge by more than it and any neighbour can stray.
TEST_F(TerrainViewTest, SkirtsHangDeeperThanNeighboursStray) {
    std::string error;
    ASSERT_TRUE(view_.load(scene(), mediaTerrain, error)) << error;
    const int perSide = (view_.heights().cells() + TerrainView::tileCells - 1) / TerrainView::tileCells;
    auto worst = [&](int ti, int tj) {
        double most = 0.0;
        for (int level = 0; level < TerrainView::detailLevels; ++level)
            most = std::max(most, view_.levelError(ti, tj, level));
        return most;
    };
    for (const auto& [ti, tj] : std::vector<std::pair<int, int>>{{0, 0}, {1, 2}, {perSide - 1, perSide / 2}}) {
        for (int level = 0; level < TerrainView::detailLevels; ++level) {
            Ogre::ManualObject* tile = view_.tile(ti, tj, level);
            ASSERT_NE(tile, nullptr);
            ASSERT_EQ(tile->getSections().size(), 2u);
            double neighbours = 0.0;
            for (int dj = -1; dj <= 1; ++dj)
                for (int di = -1; di <= 1; ++di)
                    if (ti + di >= 0 && tj + dj >= 0 && ti + di < perSide && tj + dj < perSide)
                        neighbours = std::max(neighbours, worst(ti + di, tj + dj));
            // The skirt's vertices come in pairs: a node of the edge, then the
            // point it hangs down to.
            const Ogre::RenderOperation* op = tile->getSections()[1]->getRenderOperation();
            const Ogre::VertexElement* element =
                op->vertexData->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
            Ogre::HardwareVertexBufferSharedPtr buffer =
                op->vertexData->vertexBufferBinding->getBuffer(element->getSource());
            const auto* base = static_cast<const unsigned char*>(buffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY));
            double shallowest = 1e9;
            for (std::size_t v = 0; v + 1 < op->vertexData->vertexCount; v += 2) {
                float* top = nullptr;
                float* bottom = nullptr;
                element->baseVertexPointerToElement(const_cast<unsigned char*>(base) + v * buffer->getVertexSize(), &top);
                element->baseVertexPointerToElement(const_cast<unsigned char*>(base) + (v + 1) * buffer->getVertexSize(),
                                                    &bottom);
                shallowest = std::min(shallowest, double(top[1] - bottom[1]));
            }
            buffer->unlock();
            EXPECT_GT(shallowest, view_.levelError(ti, tj, level) + neighbours) << ti << ", " << tj << " level " << level;
        }
    }
}

// Opening a world builds only the levels the first view shows; the rest
// come when the camera needs them.
TEST_F(TerrainViewTest, LevelsAreBuiltWhenAViewFirstNeedsThem) {
    std::string error;
    ASSERT_TRUE(view_.load(scene(), mediaTerrain, error)) << error;
    const auto builtTiles = [&] {
        int built = 0;
        for (const auto& named : scene().getMovableObjects("ManualObject"))
            if (named.first.rfind(TerrainView::tilePrefix, 0) == 0) ++built;
        return built;
    };
    EXPECT_EQ(builtTiles(), 0);
    const int perSide = (view_.heights().cells() + TerrainView::tileCells - 1) / TerrainView::tileCells;
    const Ogre::Vector3 middle(Ogre::Real(view_.sideLength() / 2), 300, Ogre::Real(view_.sideLength() / 2));
    view_.showLevelsFor(middle);
    EXPECT_EQ(builtTiles(), perSide * perSide) << "one level per tile";
    view_.showLevelsFor(middle);
    EXPECT_EQ(builtTiles(), perSide * perSide) << "nothing built twice";
    view_.showLevelsFor(Ogre::Vector3(100, 300, 100));
    EXPECT_GT(builtTiles(), perSide * perSide);
    EXPECT_LT(builtTiles(), 2 * perSide * perSide);
    EXPECT_TRUE(view_.tile(0, 0, 0)->getVisible());
    EXPECT_EQ(view_.tile(perSide, 0, 0), nullptr);
    EXPECT_EQ(view_.tile(0, 0, TerrainView::detailLevels), nullptr);
    view_.unload();
    EXPECT_EQ(builtTiles(), 0) << "unload takes every built level out";
}

TEST_F(TerrainViewTest, WorldAndDetailTexturesOnALitMaterial) {
    std::string error;
    ASSERT_TRUE(view_.load(scene(), mediaTerrain, error)) << error;
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(TerrainView::materialName);
    ASSERT_TRUE(material);
    const Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    EXPECT_TRUE(pass->getLightingEnabled());
    ASSERT_EQ(pass->getNumTextureUnitStates(), 2u);
    EXPECT_EQ(pass->getTextureUnitState(0)->getTextureName(), "terrain_texture.png");
    EXPECT_EQ(pass->getTextureUnitState(0)->getTextureCoordSet(), 0u);
    EXPECT_EQ(pass->getTextureUnitState(1)->getTextureName(), "terrain_detail.png");
    EXPECT_EQ(pass->getTextureUnitState(1)->getTextureCoordSet(), 1u);
    for (Ogre::ManualObject* tile : view_.tiles())
        for (const auto* section : tile->getSections()) EXPECT_EQ(section->getMaterialName(), TerrainView::materialName);
}

struct RayCase {
    const char* what;
    Ogre::Vector3 origin, direction;
    bool hits;
    Ogre::Vector3 point;  // where it meets the surface; none: found by marching
    bool marched = false;
};

// A 20 x 20 square of two by two cells of 10 with a peak of 100 in the middle:
// heights known at every point.
TEST_F(TerrainViewTest, RaysMeetAKnownSurface) {
    std::string error;
    ASSERT_TRUE(view_.load(scene(), writeTerrain({{0, 0, 0}, {0, 100, 0}, {0, 0, 0}}, 20), error)) << error;
    EXPECT_NE(error.find("terrain texture"), std::string::npos) << "no texture given: " << error;
    ASSERT_NEAR(view_.heights().nodeHeight(1, 1), 100, 1e-3);
    const RayCase cases[] = {
        {"straight down into a second triangle", {7.5f, 500, 5}, {0, -1, 0}, true, {7.5f, 25, 5}},
        {"straight down into a first triangle", {12.5f, 500, 2.5f}, {0, -1, 0}, true, {12.5f, 25, 2.5f}},
        {"from below, up", {7.5f, -50, 5}, {0, 1, 0}, true, {7.5f, 25, 5}},
        {"level, along the row of the peak", {-10, 50, 10}, {1, 0, 0}, true, {5, 50, 10}},
        {"level, from the far side", {35, 50, 10}, {-1, 0, 0}, true, {15, 50, 10}},
        {"down at 45 degrees onto the flat corner", {-10, 10, 0.5f}, {1, -1, 0}, true, {0, 0, 0.5f}},
        {"level above the peak", {-10, 101, 10}, {1, 0, 0}, false, {}},
        {"away from the square", {30, 10, 10}, {1, 0, 0}, false, {}},
        {"up into the sky", {10, 150, 10}, {0.3f, 1, 0.2f}, false, {}},
        {"down beside the square", {25, 500, 5}, {0, -1, 0}, false, {}},
        {"diagonal through the middle", {-10, 100, -10}, {1, -0.5f, 1}, true, {}, true},
        {"steep onto the peak's slope", {3, 300, 17}, {0.01f, -1, -0.02f}, true, {}, true},
    };
    for (const RayCase& c : cases) {
        const Ogre::Ray ray(c.origin, c.direction.normalisedCopy());
        Ogre::Vector3 hit;
        const bool met = view_.intersect(ray, hit);
        ASSERT_EQ(met, c.hits) << c.what;
        if (!met) continue;
        const std::optional<Ogre::Vector3> expected =
            c.marched ? marchToSurface(view_.heights(), ray, 1000) : std::optional<Ogre::Vector3>(c.point);
        ASSERT_TRUE(expected) << c.what;
        EXPECT_TRUE(hit.positionEquals(*expected, 1e-3f)) << c.what << ": " << hit << " not " << *expected;
    }
}

// Lines of sight of a camera over the default terrain: the marker goes where
// the camera looks, in the arena and on the hills, and a hill in between
// hides what lies behind it.
TEST_F(TerrainViewTest, MarkerRayFindsWhatTheCameraLooksAt) {
    std::string error;
    ASSERT_TRUE(view_.load(scene(), mediaTerrain, error)) << error;
    const TerrainHeightMap& map = view_.heights();
    Ogre::Camera& camera = engine_.registry().view(1)->camera();
    Ogre::SceneNode* node = scene().getRootSceneNode()->createChildSceneNode("PlayerCamera_Node");
    node->attachObject(&camera);
    const double middle = view_.sideLength() / 2;

    // The highest node: a hill top.
    int topI = 0, topJ = 0;
    for (int j = 0; j <= map.cells(); ++j)
        for (int i = 0; i <= map.cells(); ++i)
            if (map.nodeHeight(i, j) > map.nodeHeight(topI, topJ)) topI = i, topJ = j;
    const Ogre::Vector3 top(Ogre::Real(topI * map.spacing()), Ogre::Real(map.nodeHeight(topI, topJ)),
                            Ogre::Real(topJ * map.spacing()));
    ASSERT_GT(top.y, 50);

    const struct {
        const char* what;
        Ogre::Vector3 eye, target;
    } views[] = {
        {"the middle of the arena from above it", {Ogre::Real(middle), 200, Ogre::Real(middle + 300)},
         {Ogre::Real(middle), 0, Ogre::Real(middle)}},
        {"the arena at a low angle", {Ogre::Real(middle - 900), 30, Ogre::Real(middle - 200)},
         {Ogre::Real(middle + 200), 0, Ogre::Real(middle + 100)}},
        {"a hill top from above", top + Ogre::Vector3(40, 300, 40), top},
        {"a hill top from outside the square", top + (top - Ogre::Vector3(Ogre::Real(middle), 0, Ogre::Real(middle))).normalisedCopy() * 5000 + Ogre::Vector3(0, 800, 0), top},
    };
    for (const auto& v : views) {
        node->setPosition(v.eye);
        node->lookAt(v.target, Ogre::Node::TS_WORLD);
        const Ogre::Ray sight(node->_getDerivedPosition(), node->_getDerivedOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z);
        Ogre::Vector3 hit;
        ASSERT_TRUE(view_.intersect(sight, hit)) << v.what;
        const std::optional<Ogre::Vector3> marched = marchToSurface(map, sight, 20000);
        ASSERT_TRUE(marched) << v.what;
        EXPECT_TRUE(hit.positionEquals(*marched, 0.05f)) << v.what << ": " << hit << " marched " << *marched;
        EXPECT_NEAR(hit.y, map.heightAt(hit.x, hit.z).value_or(-1e9), 1e-2) << v.what;
        if (std::string(v.what).find("outside") == std::string::npos) {
            EXPECT_TRUE(hit.positionEquals(v.target, 0.5f)) << v.what << ": " << hit;
        }
    }

    // A line of sight that grazes the hill top is stopped there, before the
    // ground behind it.
    const Ogre::Vector3 from = top + Ogre::Vector3(-500, 2, 0);
    const Ogre::Ray grazing(from, (top + Ogre::Vector3(0, -1, 0) - from).normalisedCopy());
    Ogre::Vector3 hit;
    ASSERT_TRUE(view_.intersect(grazing, hit));
    const std::optional<Ogre::Vector3> marched = marchToSurface(map, grazing, 20000);
    ASSERT_TRUE(marched);
    EXPECT_TRUE(hit.positionEquals(*marched, 0.05f)) << hit << " marched " << *marched;
    EXPECT_LE(from.distance(hit), from.distance(top) + 1) << "not beyond the top";
}

TEST_F(TerrainViewTest, UnusableTerrainsDrawNothing) {
    const struct {
        const char* what;
        std::string config;
        const char* error;
    } cases[] = {
        {"no file", engine_.folder() + "none.cfg", "cannot read"},
        {"no size", writeTerrain({{0, 0}, {0, 0}}, 0), "PageWorldX"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(view_.load(scene(), c.config, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(view_.isLoaded()) << c.what;
        EXPECT_FALSE(scene().hasSceneNode(TerrainView::nodeName)) << c.what;
        Ogre::Vector3 hit;
        EXPECT_FALSE(view_.intersect(Ogre::Ray({1, 100, 1}, Ogre::Vector3::NEGATIVE_UNIT_Y), hit)) << c.what;
    }
}

TEST_F(TerrainViewTest, MissingPicturesLeaveAFlatOrPlainTerrain) {
    const std::string config = writeTerrain({{10, 10}, {10, 10}}, 100, "WorldTexture=nowhere.png\n");
    // Without its height map the terrain is flat at 0, still drawn.
    fs::remove(fs::path(config).parent_path() / "heights.pgm");
    std::string error;
    ASSERT_TRUE(view_.load(scene(), config, error));
    EXPECT_NE(error, "");
    EXPECT_TRUE(view_.isLoaded());
    Ogre::Vector3 hit;
    ASSERT_TRUE(view_.intersect(Ogre::Ray({50, 100, 50}, Ogre::Vector3::NEGATIVE_UNIT_Y), hit));
    EXPECT_TRUE(hit.positionEquals({50, 0, 50}, 1e-4f));
    const Ogre::Pass* pass =
        Ogre::MaterialManager::getSingleton().getByName(TerrainView::materialName)->getTechnique(0)->getPass(0);
    EXPECT_EQ(pass->getNumTextureUnitStates(), 0u) << "no texture that is not there";

    // Loading again replaces the terrain; unloading takes it out.
    ASSERT_TRUE(view_.load(scene(), mediaTerrain, error));
    EXPECT_EQ(view_.heights().cells(), 513);
    view_.unload();
    EXPECT_FALSE(scene().hasSceneNode(TerrainView::nodeName));
    EXPECT_TRUE(view_.tiles().empty());
}

}  // namespace
}  // namespace vandu::test
