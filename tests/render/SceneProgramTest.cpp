#include <chrono>
#include <thread>

#include "physics/RobotVehicle.h"
#include "tests/render/SimulationSceneFixture.h"

namespace vandu::test {
namespace {

// A real program on the robot's emulated RCX, its engine on its own thread,
// drives the robot through the running listener.
class SceneProgramTest : public SimulationSceneFixture {
protected:
    // Frames of 0.02 s, paced so the engine thread gets its turns, until
    // done says so or five seconds went by.
    template <class Done>
    bool runUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
};

TEST_F(SceneProgramTest, ARunningProgramsMotorCommandsDriveTheRobotAndStoppingItBrakes) {
    // The arena's flat ground, clear of the maze.
    Robot& robot = addPlacedRobot(2400, 2400, 1.5);
    for (int i = 0; i < 50; ++i) frame(0.02);
    robot.settings().programBinary = VANDU_EXAMPLES_DIR "/BumperCar.emu";
    ASSERT_TRUE(robot.loadProgram());
    const Ogre::Vector3 start = vehicleOf(robot)->chassis().position();
    const Ogre::Vector3 heading = vehicleOf(robot)->heading();

    scene->toggleRun();
    ASSERT_TRUE(robot.start());
    // The program drives forward on outputs A and C (0 and 2).
    ASSERT_TRUE(runUntil([&] { return robot.emulator().motorValue(0) == 1 && robot.emulator().motorValue(2) == 1; }));
    for (int i = 0; i < 100; ++i) frame(0.02);
    EXPECT_GT((vehicleOf(robot)->chassis().position() - start).dotProduct(heading), 5.0);
    EXPECT_EQ(vehicleOf(robot)->motors()[0]->throttle(), 1.0);
    EXPECT_EQ(vehicleOf(robot)->motors()[1]->throttle(), 1.0);

    robot.stop();
    frame(0.02);
    EXPECT_EQ(vehicleOf(robot)->motors()[0]->brakeInput(), 1.0);
    EXPECT_EQ(vehicleOf(robot)->motors()[1]->brakeInput(), 1.0);
    EXPECT_EQ(vehicleOf(robot)->motors()[0]->throttle(), 0.0);
}

}  // namespace
}  // namespace vandu::test
