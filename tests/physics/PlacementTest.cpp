// Where new robots and obstacles go, and what a world whose things start
// inside each other reports.
#include "model/Obstacle.h"
#include "tests/physics/PhysicsFixture.h"

#include <string>
#include <vector>

namespace vandu {
namespace {

// One robot or obstacle to build. Cases may leave out type and mesh, which then mean a box-shaped
// crate; build ignores both for a robot.
struct Thing {
    bool robot;
    std::string name;  // a robot's name or an obstacle's id
    Ogre::Vector3 at;
    std::string type = "box";
    std::string mesh = "Crate.mesh";
};

// Gives each test flat ground at height 0, and build to start again with a chosen set of things,
// so that one test can run through many cases.
class PlacementTest : public test::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        flatTerrain();
    }

    // A fresh world with the things built where they are given.
    void build(const std::vector<Thing>& things) {
        // The old vehicles go before the world is made anew, the same order as in TearDown. The
        // ground follows, then the things in the order given.
        vehicles.clear();
        scene->createWorld(Ogre::Vector3(0, -9.80665f, 0));
        flatTerrain();
        for (const Thing& thing : things) {
            if (thing.robot) {
                // The id differs from the name (\"A-id\" against \"A\"), so an expected \"Robot
                // A\" shows that reports use the name.
                RobotSettings settings(thing.name + "-id");
                settings.name = thing.name;
                placeRobot(settings.id, thing.at, &settings);
            } else {
                std::string message;
                Obstacle o = obstacle(thing.name, thing.type, thing.mesh);
                o.position = Vector3f{thing.at.x, thing.at.y, thing.at.z};
                ASSERT_TRUE(scene->buildObstacle(o, message)) << message;
            }
        }
    }

    static Obstacle obstacle(const std::string& id, const std::string& type, const std::string& mesh) {
        Obstacle o;
        o.id = id;
        // The label appears in brackets in the overlap report, as in \"Obstacle 11 (Crate)\".
        o.label = mesh == "Crate.mesh" ? "Crate" : "Ramp";
        o.type = type;
        o.mesh = mesh;
        o.mass = 1;
        return o;
    }

    // Puts vehicle where freeSpotNear says, for a marker at marker.
    Ogre::Vector3 placeAtMarker(RobotVehicle& vehicle, const Ogre::Vector3& marker) {
        // The vehicle has to be built already, because the search takes its collision space and
        // its present chassis position. It is moved only after the spot is known.
        const Ogre::Vector3 spot = scene->freeSpotNear(marker, vehicle.space(), vehicle.chassis().position());
        vehicle.setPosition(spot);
        return spot;
    }
};

TEST_F(PlacementTest, AWorldSaysWhichOfItsThingsStartInsideEachOther) {
    // A robot is 18.2 wide over its bumpers and about 15 long; a crate 10
    // each way.
    const struct {
        const char* what;
        std::vector<Thing> things;
        // The expected names in report order, which is not build order: obstacles come before
        // robots, and R2 before R10 because numbers compare by value. Empty means that nothing
        // overlaps.
        std::vector<std::string> overlapping;
    } cases[] = {
        {"all apart",
         {{true, "A", {300, 5, 300}}, {true, "B", {340, 5, 300}}, {false, "11", {300, 5, 340}}},
         {}},
        {"two robots 9 apart, a third away",
         {{true, "A", {300, 5, 300}}, {true, "B", {309, 5, 300}}, {true, "C", {400, 5, 400}}},
         {"Robot A", "Robot B"}},
        {"side by side, bumpers a hand's breadth apart",
         {{true, "A", {300, 5, 300}}, {true, "B", {319.5f, 5, 300}}},
         {}},
        {"a crate on a robot", {{true, "A", {300, 5, 300}}, {false, "11", {300, 6, 302}}},
         {"Obstacle 11 (Crate)", "Robot A"}},
        {"crates 4 apart", {{false, "7", {300, 5, 300}}, {false, "8", {304, 5, 300}}, {false, "9", {350, 5, 300}}},
         {"Obstacle 7 (Crate)", "Obstacle 8 (Crate)"}},
        {"a robot in a static ramp", {{false, "3", {300, 0, 300}, "static", "Ramp.mesh"}, {true, "A", {300, 5, 280}}},
         {"Obstacle 3 (Ramp)", "Robot A"}},
        {"numbers by value", {{true, "R10", {300, 5, 300}}, {true, "R2", {304, 5, 300}}},
         {"Robot R2", "Robot R10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.things);
        // No frame is run after build, so this judges the starting positions. Crates 4 apart, for
        // example, span x 295 to 305 and 299 to 309 and share 6; robots 19.5 apart and 18.2 wide
        // leave a gap of 1.3.
        EXPECT_EQ(scene->overlapping(), c.overlapping);
    }
}

TEST_F(PlacementTest, TheOverlapLineNamesTheFirstTwentyAndCountsTheRest) {
    EXPECT_EQ(PhysicsScene::overlapLine({}), "");
    EXPECT_EQ(PhysicsScene::overlapLine({"Robot A", "Obstacle 7"}),
              "These start overlapping each other (2): Robot A, Obstacle 7");
    std::vector<std::string> many;
    // 23 names are three more than the line spells out, so it should end its list at R20 and count
    // R21 to R23 as \"3 more\".
    for (int i = 1; i <= 23; ++i) many.push_back("Robot R" + std::to_string(i));
    const std::string line = PhysicsScene::overlapLine(many);
    EXPECT_NE(line.find("(23): Robot R1, Robot R2,"), std::string::npos) << line;
    EXPECT_NE(line.find("Robot R20 and 3 more"), std::string::npos) << line;
    EXPECT_EQ(line.find("Robot R21"), std::string::npos) << line;
}

TEST_F(PlacementTest, ARobotGoesToTheMarkerWhenItIsFreeElseTheNearestFreeSpotBesideIt) {
    const Ogre::Vector3 marker(300, 5, 300);
    const struct {
        const char* what;
        std::vector<Thing> standing;
        // Whether the robot should get the marker itself. The crate at x = 308 starts at 303,
        // while a robot centred on 300 reaches about 309, so the spot is refused although the
        // marker point is outside the crate.
        bool atMarker;
    } cases[] = {
        {"nothing there", {}, true},
        {"something far off", {{true, "Far", {400, 5, 400}}}, true},
        {"a robot at the marker", {{true, "First", marker}}, false},
        {"a crate just beside the marker", {{false, "12", {308, 5, 300}}}, false},
        {"a static ramp under the marker", {{false, "13", {300, 0, 310}, "static", "Ramp.mesh"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.standing);
        // Nothing may overlap beforehand, so an overlap found at the end must come from the added
        // robot.
        ASSERT_TRUE(scene->overlapping().empty());
        // Built at the origin, far from everything standing, and then moved to the spot found.
        RobotVehicle& added = placeRobot("added", Ogre::Vector3::ZERO);
        const Ogre::Vector3 spot = placeAtMarker(added, marker);
        EXPECT_EQ(spot == marker, c.atMarker) << spot;
        EXPECT_TRUE(scene->overlapping().empty());
        // Beside it: within a few robot lengths, at the ground's height.
        EXPECT_LT(spot.distance(marker), 60.0f);
        EXPECT_FLOAT_EQ(spot.y, marker.y);
    }
}

// Pressing Add robot again and again with the marker where it is.
TEST_F(PlacementTest, RobotsAddedAtOneMarkerStandSideBySide) {
    const Ogre::Vector3 marker(300, 5, 300);
    std::vector<Ogre::Vector3> spots;
    for (int i = 0; i < 9; ++i) {
        RobotSettings settings("R" + std::to_string(i));
        // Each robot is moved to its spot before the next is built at the origin, so every search
        // sees all the earlier ones in place.
        spots.push_back(placeAtMarker(placeRobot(settings.id, Ogre::Vector3::ZERO, &settings), marker));
    }
    EXPECT_EQ(spots.front(), marker);
    EXPECT_TRUE(scene->overlapping().empty());
    for (std::size_t i = 0; i < spots.size(); ++i) {
        // A loose lower bound on all 36 pairs, well under a robot's width; the exact check is the
        // overlap report above.
        for (std::size_t j = i + 1; j < spots.size(); ++j) EXPECT_GT(spots[i].distance(spots[j]), 8.0f) << i << " " << j;
    }
    // Still standing apart once they have fallen onto the ground.
    run(1.0, false);
    EXPECT_TRUE(scene->overlapping().empty());
}

TEST_F(PlacementTest, AnObstaclePlacedOnARobotLandsBesideIt) {
    build({{true, "A", {300, 5, 300}}});
    // 50 frames without motors let the robot settle, so that standing is its resting place and
    // later movement can be blamed on the crate.
    run(1.0, false);
    Obstacle o = obstacle("21", "box", "Crate.mesh");
    std::string message;
    // The marker lies on the ground under the robot.
    const Ogre::Vector3 standing = vehicles.front()->chassis().position();
    const Ogre::Vector3 marker(standing.x, 0, standing.z);
    PlacedObstacle* placed = scene->placeObstacle(o, marker, message);
    ASSERT_TRUE(placed && placed->body()) << message;
    // placeObstacle writes the spot it chose back into o, which is why the position is read from
    // there and not from the marker.
    const Ogre::Vector3 stored(o.position.x, o.position.y, o.position.z);
    EXPECT_NE(stored, marker);
    // The body starts obstacleLift above the stored position and drops from there, so this has to
    // be compared before any frame runs.
    EXPECT_EQ(placed->body()->position(), stored + Ogre::Vector3(0, PhysicsScene::obstacleLift, 0));
    // 200 frames give the crate time to fall and come to rest before the final checks.
    run(4.0, false);
    EXPECT_TRUE(scene->overlapping().empty());
    // The robot was not knocked aside by the crate falling on it.
    EXPECT_LT(vehicles.front()->chassis().position().distance(standing), 0.5f);
}

TEST_F(PlacementTest, AnObstaclePlacedWhereNothingStandsStaysAtTheMarker) {
    build({{true, "A", {400, 5, 400}}});
    Obstacle o = obstacle("22", "box", "Crate.mesh");
    std::string message;
    const Ogre::Vector3 marker(300, 0, 300);
    ASSERT_TRUE(scene->placeObstacle(o, marker, message)) << message;
    // The stored position is exactly the marker, without the lift given to the body. The only
    // robot stands 100 away along both x and z.
    EXPECT_EQ(Ogre::Vector3(o.position.x, o.position.y, o.position.z), marker);
}

}  // namespace
}  // namespace vandu
