#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "model/MessageSink.h"
#include "model/Obstacle.h"
#include "model/SimulationFile.h"
#include "physics/RobotVehicle.h"
#include "tests/render/SimulationSceneFixture.h"
#include "world/LockstepRun.h"
#include "world/RunRecord.h"
#include "world/WorldBuilder.h"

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

class QuietSink : public MessageSink {
public:
    void showMessage(const std::string& text, const std::string&) override { ADD_FAILURE() << text; }
};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The example arena crowded: boxes and spheres dropped on and beside its
// robots and in the bumper car's way, so that bodies meet from the first
// step on (the physics steps them in the order they were made).
std::filesystem::path crowdedArena(const std::filesystem::path& folder) {
    QuietSink messages;
    std::unique_ptr<Simulation> arena = readSimulation(VANDU_EXAMPLES_DIR "/Arena.vandu", messages);
    EXPECT_TRUE(arena);
    if (!arena) return {};
    const std::vector<Obstacle*> kinds = arena->obstacles();
    const float spots[][2] = {{2880, 2450}, {2886, 2456}, {3120, 2446}, {3000, 2352}, {3004, 2380}, {2996, 2400}};
    int n = 0;
    for (const auto& spot : spots) {
        Obstacle copy = *kinds[std::size_t(n++) % kinds.size()];
        copy.position = Vector3f{spot[0], 2, spot[1]};
        arena->addObstacle(copy);
    }
    const std::filesystem::path project = folder / "crowded.vandu";
    EXPECT_TRUE(saveSimulation(*arena, project.string()));
    return project;
}

// The window's scene builds an opened project's world as vandu-sim does,
// and the lockstep step runs it to the same trace, byte for byte.
TEST_F(SceneProgramTest, AnOpenedWorldRunsInLockstepAsInVanduSim) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("vandu-scene-lockstep-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path project = crowdedArena(folder);
    ASSERT_FALSE(project.empty());
    constexpr int kSeconds = 6;

    const std::string simTrace = (folder / "sim.csv").string();
    const std::string command = "env XDG_CONFIG_HOME=" + folder.string() + " " VANDU_SIM_PATH " " + project.string() +
                                " --seconds " + std::to_string(kSeconds) + " --trace " + simTrace +
                                " --media " VANDU_MEDIA_DIR " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    // As the window opens it: the sensors, then the commands the controller
    // queues for the scene.
    QuietSink messages;
    controller.open(readSimulation(project.string(), messages));
    ASSERT_NE(controller.simulation(), nullptr);
    scene->createScene();
    WorldBuilder::makeSensors(scene->robots());
    scene->buildObstacles();
    scene->buildRobots();

    LockstepRun run(scene->robots(), *scene->physics(), 100, true);
    ASSERT_TRUE(run.loadPrograms().empty());
    RunRecord record(scene->robots(), "vandu");
    const std::string sceneTrace = (folder / "scene.csv").string();
    std::string error;
    ASSERT_TRUE(record.openTrace(sceneTrace, error)) << error;
    run.start();
    record.sample(0);
    while (run.nowMs() < kSeconds * 1000) {
        run.step();
        record.record(run.nowMs(), LockstepRun::kStepMs);
    }
    ASSERT_TRUE(record.finish(error)) << error;
    for (Robot* robot : scene->robots()) robot->stop();

    const std::string expected = readFile(simTrace);
    EXPECT_GT(expected.size(), 1000u);
    EXPECT_TRUE(readFile(sceneTrace) == expected) << "the traces " << sceneTrace << " and " << simTrace << " differ";
    if (!HasFailure()) std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vandu::test
