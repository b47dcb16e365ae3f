#include "physics/BoxShape.h"
#include "physics/ContactPoint.h"
#include "physics/MeshShapeBuilder.h"
#include "physics/OffsetShape.h"
#include "physics/RigidBody.h"
#include "physics/SphereShape.h"
#include "physics/TerrainConfig.h"
#include "physics/TerrainHeightMap.h"
#include "physics/TerrainHeightSource.h"
#include "tests/physics/PhysicsFixture.h"

#include <OGRE/OgreEntity.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <optional>
#include <sstream>
#include <vector>

namespace vandu {
namespace {

TEST(TerrainConfigTest, ReadsTheKeysWithAnySeparator) {
    const TerrainConfig config = TerrainConfig::parse(
        "# comment\nWorldTexture = ground.png\nHeightmap.image:\theights.png\n"
        "PageSize\t513\nPageWorldX=1500.5\nPageWorldZ=99\nMaxHeight = 100 \nUnknown=1\n");
    EXPECT_EQ(config.worldTexture, "ground.png");
    EXPECT_EQ(config.heightMapImage, "heights.png");
    EXPECT_EQ(config.pageSize, 513);
    EXPECT_DOUBLE_EQ(config.pageWorldX, 1500.5);
    EXPECT_DOUBLE_EQ(config.pageWorldZ, 99);
    EXPECT_DOUBLE_EQ(config.maxHeight, 100);
    EXPECT_TRUE(config.isUsable());
}

TEST(TerrainConfigTest, MissingOrBrokenNumbersReadAsZeroAndMakeNoTerrain) {
    const struct {
        const char* text;
        bool usable;
    } cases[] = {
        {"PageSize=4\nPageWorldX=10\n", true},          // MaxHeight missing: 0
        {"PageWorldX=10\nMaxHeight=5\n", false},        // PageSize missing
        {"PageSize=abc\nPageWorldX=10\n", false},       // no digits: 0
        {"PageSize=4\nPageWorldX=-10\n", false},        // negative side
        {"PageSize=99999999999\nPageWorldX=10\n", false},  // absurd size
        {"PageSize=4\nPageWorldX=nan\n", false},
        {"PageSize=4\nPageWorldX=10\nMaxHeight=inf\n", true},  // inf reads as 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TerrainConfig::parse(c.text).isUsable(), c.usable);
    }
}

class TerrainTest : public test::PhysicsFixture {};

TEST_F(TerrainTest, HeightsFollowTheHeightMapWithTheTriangleSplit) {
    // A ramp rising along x: pixel (i, j) has level 25 i.
    const std::string config = test::writeTerrain(test::temporaryFolder("ramp"), 8, 80, 255,
                                                  [](int i, int) { return 25 * i; });
    TerrainConfig read;
    ASSERT_TRUE(TerrainConfig::load(config, read));
    TerrainHeightMap map;
    std::string error;
    ASSERT_TRUE(map.build(read, error)) << error;
    EXPECT_DOUBLE_EQ(map.spacing(), 10.0);
    EXPECT_DOUBLE_EQ(map.nodeHeight(3, 5), 75.0);
    EXPECT_NEAR(*map.heightAt(35, 12), 87.5, 1e-4);
    // Beyond the last pixel the edge node repeats the last level.
    EXPECT_DOUBLE_EQ(*map.heightAt(80, 80), 175.0);
    EXPECT_FALSE(map.heightAt(-0.1, 5));
    EXPECT_FALSE(map.heightAt(5, 80.1));
}

TEST_F(TerrainTest, HeightAtBehavesLikeADownwardRay) {
    flatTerrain(51);  // 20 high
    const TerrainShape& terrain = *scene->terrainShape();
    EXPECT_NEAR(terrain.heightAt(Ogre::Vector3(500, 100, 500)), 20.0, 1e-4);
    // Nothing below the point: under the surface, or outside the square.
    EXPECT_DOUBLE_EQ(terrain.heightAt(Ogre::Vector3(500, 10, 500)), 10.0);
    EXPECT_DOUBLE_EQ(terrain.heightAt(Ogre::Vector3(-5, 100, 500)), 100.0);
    EXPECT_DOUBLE_EQ(terrain.heightAt(Ogre::Vector3(500, 100, 1000.5f)), 100.0);
}

// The collider's surface straight down from (x, z), found with a ray.
std::optional<double> colliderHeight(const TerrainShape& terrain, double x, double z) {
    const double top = 1000.0;
    dGeomID ray = dCreateRay(nullptr, 2 * top);
    dGeomRaySet(ray, x, top, z, 0, -1, 0);
    dContactGeom contact{};
    const int found = dCollide(terrain.geometry(), ray, 1, &contact, sizeof contact);
    dGeomDestroy(ray);
    if (found < 1) return std::nullopt;
    return contact.pos[1];
}

// Sides that are not a whole number of world units: the nodes' coordinates
// pass through floating point, and the last row and column must still lie
// on the terrain, not just past its edge (where nothing answers and the
// collider used to stand up a wall at "MaxHeight").
TEST_F(TerrainTest, TheColliderMatchesTheHeightMapUpToTheFarEdges) {
    const struct {
        int pageSize;
        double side;
    } cases[] = {{16, 1000.3}, {7, 99.9}, {33, 1234.57}, {5, 10.1}, {10, 0.7}, {31, 77.7}, {12, 3.3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pageSize) + " cells over " + std::to_string(c.side));
        const std::string config =
            test::writeTerrain(test::temporaryFolder("fraction"), c.pageSize, c.side, 50,
                               [](int i, int j) { return (7 * i + 3 * j) % 200; });
        std::string error;
        ASSERT_TRUE(scene->buildTerrain(config, error)) << error;
        const TerrainShape& terrain = *scene->terrainShape();
        const TerrainHeightMap& map = terrain.heightMap();
        const double spacing = map.spacing();
        const double edge = map.sideLength() - spacing / 4;  // inside the last cell
        for (int k = 0; k < map.cells(); ++k) {
            const double across = (k + 0.25) * spacing;
            for (const auto& [x, z] : {std::pair{edge, across}, std::pair{across, edge}}) {
                const std::optional<double> collider = colliderHeight(terrain, x, z);
                ASSERT_TRUE(collider) << x << ", " << z;
                EXPECT_NEAR(*collider, *map.heightAt(x, z), 1e-3) << x << ", " << z;
            }
        }
    }
}

// The collider keeps the node heights it was given; a new height source
// (or none) must be asked afresh, not answered from what the old one said.
TEST_F(TerrainTest, AnotherHeightSourceReplacesTheKeptHeights) {
    struct Level : TerrainHeightSource {
        explicit Level(double h) : height(h) {}
        double heightAt(const Ogre::Vector3&) override { return height; }
        double height;
    };
    const std::string config = test::writeTerrain(test::temporaryFolder("sources"), 16, 160, 100,
                                                  [](int, int) { return 0; });
    std::string error;
    ASSERT_TRUE(scene->buildTerrain(config, error)) << error;
    TerrainShape& terrain = *scene->terrainShape();
    Level low(30), high(70);
    const struct {
        TerrainHeightSource* source;
        double expected;
    } cases[] = {{&low, 30}, {&high, 70}, {nullptr, 0}, {&low, 30}};
    for (const auto& c : cases) {
        terrain.setHeightSource(c.source);
        for (const auto& [x, z] : {std::pair{15.0, 25.0}, std::pair{155.0, 3.0}, std::pair{15.0, 25.0}}) {
            const std::optional<double> collider = colliderHeight(terrain, x, z);
            ASSERT_TRUE(collider) << x << ", " << z;
            EXPECT_NEAR(*collider, c.expected, 1e-6) << x << ", " << z;
        }
    }
}

TEST_F(TerrainTest, UnusableConfigurationsBuildNoTerrain) {
    const std::string folder = test::temporaryFolder("bad");
    std::string error;
    EXPECT_FALSE(scene->buildTerrain(folder + "/missing.cfg", error));
    EXPECT_FALSE(error.empty());
    {
        std::ofstream(folder + "/zero.cfg") << "PageSize=0\nPageWorldX=100\n";
    }
    error.clear();
    EXPECT_FALSE(scene->buildTerrain(folder + "/zero.cfg", error));
    EXPECT_FALSE(error.empty());
    // A missing height map still gives a flat terrain, and says so.
    {
        std::ofstream(folder + "/noimage.cfg") << "PageSize=4\nPageWorldX=100\nMaxHeight=9\n"
                                                  "Heightmap.image=none.png\n";
    }
    error.clear();
    EXPECT_TRUE(scene->buildTerrain(folder + "/noimage.cfg", error));
    EXPECT_FALSE(error.empty());
    EXPECT_DOUBLE_EQ(scene->terrainShape()->heightAt(Ogre::Vector3(50, 9, 50)), 0.0);
    // A broken image file is reported, not thrown.
    {
        std::ofstream(folder + "/broken.png") << "not a picture";
        std::ofstream(folder + "/broken.cfg") << "PageSize=4\nPageWorldX=100\n"
                                                 "Heightmap.image=broken.png\n";
    }
    error.clear();
    EXPECT_TRUE(scene->buildTerrain(folder + "/broken.cfg", error));
    EXPECT_FALSE(error.empty());
}

// Special files are refused before they are read: a FIFO would block the
// caller in open() for good and /dev/zero would fill the memory.
TEST_F(TerrainTest, OnlyRegularFilesAreReadForTheTerrain) {
    const std::string folder = test::temporaryFolder("special");
    ASSERT_EQ(::mkfifo((folder + "/fifo.cfg").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder + "/fifo.png").c_str(), 0600), 0);
    for (const std::string& config : {folder + "/fifo.cfg", std::string("/dev/zero"), folder}) {
        SCOPED_TRACE(config);
        std::string error;
        EXPECT_FALSE(scene->buildTerrain(config, error));
        EXPECT_EQ(error, config + " is not a regular file");
    }
    {
        std::ofstream out(folder + "/large.cfg");
        out << "PageSize=4\nPageWorldX=100\n" << std::string(TerrainConfig::maxFileBytes, '#');
    }
    std::string error;
    EXPECT_FALSE(scene->buildTerrain(folder + "/large.cfg", error));
    EXPECT_EQ(error, folder + "/large.cfg is larger than " + std::to_string(TerrainConfig::maxFileBytes) + " bytes");
    // A height map that is no regular file leaves the terrain flat, and says so.
    std::filesystem::create_symlink("/dev/zero", folder + "/zero.png");
    for (const char* image : {"fifo.png", "zero.png"}) {
        SCOPED_TRACE(image);
        {
            std::ofstream(folder + "/map.cfg") << "PageSize=4\nPageWorldX=100\nMaxHeight=9\nHeightmap.image=" << image
                                               << "\n";
        }
        error.clear();
        EXPECT_TRUE(scene->buildTerrain(folder + "/map.cfg", error));
        EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
    }
}

// A free body with one shape, placed in its own space like an obstacle.
struct Probe {
    Probe(std::unique_ptr<CollisionShape> s, const Ogre::Vector3& at)
        : space(SpaceKind::Simple, &PhysicsWorld::current()->defaultSpace()),
          body("probe"),
          shape(std::move(s)) {
        body.setSphereMass(1, 1);
        shape->setBody(&body);
        body.setPosition(at);
    }
    CollisionSpace space;
    RigidBody body;
    std::unique_ptr<CollisionShape> shape;
};

int terrainContacts(TerrainShape& terrain, CollisionShape& shape, ContactFilter* filter) {
    const int made = shape.collideWith(terrain, filter);
    PhysicsWorld::current()->clearContacts();
    return made;
}

// Remembers the last contact's geometry.
class LastContact : public ContactFilter {
public:
    bool collision(ContactPoint& contact) override {
        ++count;
        depth = contact.depth();
        normal = contact.normal();
        position = contact.position();
        return true;
    }
    int count = 0;
    double depth = 0;
    Ogre::Vector3 normal, position;
};

TEST_F(TerrainTest, ContactsOnlyInsideTheSquare) {
    flatTerrain(0);
    TerrainShape& terrain = *scene->terrainShape();
    const struct {
        Ogre::Vector3 at;
        bool touches;
    } cases[] = {
        {{500, 0.5f, 500}, true},
        {{2, 0.5f, 2}, true},
        {{998, 0.5f, 998}, true},
        {{-3, 0.5f, 500}, false},
        {{500, 0.5f, 1003}, false},
        {{500, 5, 500}, false},  // above the ground
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        Probe probe(std::make_unique<SphereShape>(1, nullptr), c.at);
        probe.space.id();
        dSpaceAdd(probe.space.id(), probe.shape->geometry());
        LastContact filter;
        EXPECT_EQ(terrainContacts(terrain, *probe.shape, &filter) > 0, c.touches);
        if (c.touches) {
            // The ground pushes the sphere up: with the sphere first, the
            // normal points down into it... from the terrain's side.
            EXPECT_NEAR(std::abs(filter.normal.y), 1.0, 1e-3);
            EXPECT_NEAR(filter.position.y, 0.0, 0.6);
        }
    }
}

TEST_F(TerrainTest, ASubmergedShapeGetsOneCappedContact) {
    flatTerrain(255);  // 100 high
    TerrainShape& terrain = *scene->terrainShape();
    Probe probe(std::make_unique<BoxShape>(Ogre::Vector3(2, 4, 2), nullptr),
                Ogre::Vector3(400, 50, 600));
    LastContact filter;
    EXPECT_EQ(terrainContacts(terrain, *probe.shape, &filter), 1);
    EXPECT_EQ(filter.count, 1);
    EXPECT_NEAR(filter.depth, 2.0, 1e-9);  // half its height, not 48
    EXPECT_NEAR(filter.position.x, 400, 1e-4);
    EXPECT_NEAR(filter.position.y, 52, 1e-4);
    EXPECT_NEAR(filter.position.z, 600, 1e-4);

    // Shallowly under the surface: the depth is how deep the top lies.
    probe.body.setPosition(Ogre::Vector3(400, 97.5f, 600));
    EXPECT_EQ(terrainContacts(terrain, *probe.shape, &filter), 1);
    EXPECT_NEAR(filter.depth, 0.5, 1e-4);
    // Poking out of the surface: ordinary contacts with the cell.
    probe.body.setPosition(Ogre::Vector3(400, 98.5f, 600));
    EXPECT_GT(terrainContacts(terrain, *probe.shape, &filter), 1);
}

TEST_F(TerrainTest, StaticMeshesNeverTouchTheTerrain) {
    flatTerrain(0);
    Ogre::Entity* entity = sceneManager->createEntity("flat", "Flat.mesh");
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode("flatNode");
    node->attachObject(entity);
    node->setPosition(100, 0, 100);
    auto mesh = MeshShapeBuilder(entity, node->_getFullTransform())
                    .createStaticTriangleMesh(scene->sceneSpace());
    LastContact filter;
    EXPECT_EQ(terrainContacts(*scene->terrainShape(), *mesh, &filter), 0);
    EXPECT_EQ(filter.count, 0);
}

// A shape clear of the ground at its centre is still touched where the
// ground under it rises; only a shape above every node around it is clear.
TEST_F(TerrainTest, AShapeOnASlopeTouchesWhereTheGroundRises) {
    // Rising along x by 100 / 255 * 25 (about 9.8) per 10-unit cell (the
    // last cell, beyond the map's last pixel, is flat).
    const std::string config = test::writeTerrain(test::temporaryFolder("slope"), 8, 80, 100,
                                                  [](int i, int) { return 25 * i; });
    std::string error;
    ASSERT_TRUE(scene->buildTerrain(config, error)) << error;
    TerrainShape& terrain = *scene->terrainShape();
    const double rise = 100.0 / 255 * 25 / 10;  // per unit along x
    const struct {
        const char* what;
        double x;      // centre; the box is 6 wide along x, 2 high
        double lift;   // of the box's bottom over the surface at its centre
        bool touches;
    } cases[] = {
        {"bottom just above the centre", 35, 0.5, true},
        {"across a node", 40, 0.5, true},
        {"near a cell's high side", 56, 0.5, true},
        {"bottom under the centre", 35, -0.5, true},
        {"above the high side", 35, 3 * rise + 0.5, false},
        {"far above", 35, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double bottom = c.x * rise + c.lift;
        Probe probe(std::make_unique<BoxShape>(Ogre::Vector3(6, 2, 4), nullptr),
                    Ogre::Vector3(static_cast<float>(c.x), static_cast<float>(bottom + 1), 40));
        LastContact filter;
        EXPECT_EQ(terrainContacts(terrain, *probe.shape, &filter) > 0, c.touches);
    }
}

// Every contact the filter is shown, in order.
class AllContacts : public ContactFilter {
public:
    bool collision(ContactPoint& contact) override {
        const Ogre::Vector3 p = contact.position(), n = contact.normal();
        seen.push_back({p.x, p.y, p.z, n.x, n.y, n.z, contact.depth()});
        return true;
    }
    std::vector<std::array<double, 7>> seen;
};

// The terrain hands a resting (disabled) shape the contacts it found for it
// before instead of searching again; they must still be those of where the
// shape is now and of the heights the terrain has now, exactly what an awake
// shape at the same place gets.
TEST_F(TerrainTest, AShapeAtRestGetsTheContactsOfItsPlaceAndOfTheHeightsNow) {
    struct Level : TerrainHeightSource {
        double heightAt(const Ogre::Vector3&) override { return 40; }
    } level;
    flatTerrain(0);
    TerrainShape& terrain = *scene->terrainShape();
    auto hull = std::make_unique<OffsetShape>(nullptr);
    OffsetShape* offset = hull.get();
    auto box = std::make_unique<BoxShape>(Ogre::Vector3(6, 2, 4), nullptr);
    box->setPosition(Ogre::Vector3(0, -0.5f, 0));
    hull->encapsulate(std::move(box));
    Probe probe(std::move(hull), Ogre::Vector3(300, 1.2f, 300));
    dSpaceAdd(probe.space.id(), offset->geometry());
    const dBodyID body = probe.body.id();

    auto contactsAt = [&](bool resting) {
        if (resting) {
            dBodyDisable(body);
        } else {
            dBodyEnable(body);
        }
        AllContacts filter;
        terrainContacts(terrain, *probe.shape, &filter);
        return filter.seen;
    };
    const Ogre::Quaternion tilted(Ogre::Radian(0.3f), Ogre::Vector3::UNIT_X);
    const struct {
        const char* change;
        std::function<void()> apply;
        bool touches;
    } steps[] = {
        {"first rest", [] {}, true},
        {"sunk deeper", [&] { probe.body.setPosition(Ogre::Vector3(300, 0.9f, 300)); }, true},
        {"moved along", [&] { probe.body.setPosition(Ogre::Vector3(340, 0.9f, 310)); }, true},
        {"tilted", [&] { probe.body.setOrientation(tilted); }, true},
        {"inner box moved", [&] { offset->encapsulated()->setPosition(Ogre::Vector3(0, -0.8f, 0)); },
         true},
        {"another height source",
         [&] {
             terrain.setHeightSource(&level);
             probe.body.setOrientation(Ogre::Quaternion::IDENTITY);
             probe.body.setPosition(Ogre::Vector3(340, 41, 310));
         },
         true},
        // The heights drop back to 0 under a shape that stays at 41.
        {"heights changed, shape not", [&] { terrain.setHeightSource(nullptr); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        // Rest first, so that the kept contacts of the step before are
        // there to be wrongly handed back; then ask twice more at rest.
        dBodyDisable(body);
        step.apply();
        const auto resting = contactsAt(true);
        EXPECT_EQ(!resting.empty(), step.touches);
        EXPECT_EQ(contactsAt(true), resting);
        const auto awake = contactsAt(false);
        EXPECT_EQ(resting, awake);
        EXPECT_EQ(contactsAt(true), awake);
    }
}

TEST_F(TerrainTest, ABallRollsDownTheRampTowardsTheLowSide) {
    // Height falls from 500 at x = 0 to 0 at x = 1000; z does not matter.
    const std::string config = test::writeTerrain(
        test::temporaryFolder("slope"), 16, 1000, 500,
        [](int i, int) { return std::max(0, 255 - 17 * i); });
    std::string error;
    ASSERT_TRUE(scene->buildTerrain(config, error)) << error;
    Probe ball(std::make_unique<SphereShape>(3, nullptr), Ogre::Vector3(500, 240, 500));
    dSpaceAdd(ball.space.id(), ball.shape->geometry());
    run(3, false);
    const Ogre::Vector3 at = ball.body.position();
    EXPECT_GT(at.x, 508);
    EXPECT_NEAR(at.z, 500, 2);
    // On the surface, not through it.
    const double ground = *scene->terrainShape()->heightMap().heightAt(at.x, at.z);
    EXPECT_NEAR(at.y, ground + 3, 1.5);
}

}  // namespace
}  // namespace vandu

namespace vandu {
namespace {

class MazeTest : public test::PhysicsFixture {};

TEST_F(MazeTest, TheMazeIsAStaticMeshTurnedAndPlacedThatBallsLandOn) {
    std::string error;
    const std::string line = scene->buildMaze("Flat.mesh", error);
    ASSERT_EQ(line.rfind("Size: ", 0), 0u) << error;
    Ogre::SceneNode* node = sceneManager->getSceneNode("Maze_Node");
    EXPECT_EQ(node->getPosition(), Ogre::Vector3(3000, -1, 3000));
    EXPECT_EQ(sceneManager->getEntity("plane")->getParentSceneNode(), node);
    // A 40 x 40 square turned by 45 radians about the vertical.
    const Ogre::Radian turn(45);
    const float extent = 40 * (std::abs(Ogre::Math::Cos(turn)) + std::abs(Ogre::Math::Sin(turn)));
    std::istringstream size(line.substr(6));
    float x = 0, y = 0, z = 0;
    size >> x >> y >> z;
    EXPECT_NEAR(x, extent, 0.01);
    EXPECT_NEAR(y, 0, 1e-4);
    EXPECT_NEAR(z, extent, 0.01);

    Probe ball(std::make_unique<SphereShape>(2, nullptr), Ogre::Vector3(3000, 10, 3000));
    dSpaceAdd(ball.space.id(), ball.shape->geometry());
    run(2, false);
    EXPECT_NEAR(ball.body.position().y, -1 + 2, 0.3);

    EXPECT_EQ(scene->buildMaze("NoSuch.mesh", error), "");
}

}  // namespace
}  // namespace vandu
