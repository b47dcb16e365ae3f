// The window's runs on simulated time: the scene's lockstep run stepped by
// the frames at the chosen speed, and its pace on its own.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "physics/RobotVehicle.h"
#include "render/LockstepPace.h"
#include "render/SimulatedRun.h"
#include "tests/render/SimulationSceneFixture.h"

namespace vandu::test {
namespace {

// Steps over frames of a sixtieth of a second, as a drawing window has them.
int stepsOver(LockstepPace& pace, int frames, double frameSeconds = 1.0 / 60.0) {
    int steps = 0;
    for (int i = 0; i < frames; ++i) steps += pace.plan(frameSeconds).steps;
    return steps;
}

TEST(LockstepPace, EachSpeedMakesItsStepsPerRealSecond) {
    struct Case {
        RunSpeed speed;
        int stepsInASecond;
    };
    const Case cases[] = {
        {RunSpeed::Paused, 0},
        {RunSpeed::RealTime, 100},
        {RunSpeed::Double, 200},
        {RunSpeed::Quadruple, 400},
    };
    for (const Case& c : cases) {
        LockstepPace pace;
        pace.setSpeed(c.speed);
        EXPECT_EQ(stepsOver(pace, 60), c.stepsInASecond) << speedText(c.speed);
        // Frames of other lengths carry what is left of a step.
        EXPECT_EQ(stepsOver(pace, 30, 1.0 / 30.0), c.stepsInASecond) << speedText(c.speed);
        EXPECT_EQ(stepsOver(pace, 7, 1.0 / 7.0), c.stepsInASecond) << speedText(c.speed);
    }
}

TEST(LockstepPace, OneStepIsOneStepAndThenTheRunHolds) {
    for (RunSpeed before : {RunSpeed::Paused, RunSpeed::RealTime, RunSpeed::Fastest}) {
        LockstepPace pace;
        pace.setSpeed(before);
        pace.requestStep();
        const LockstepPace::Frame first = pace.plan(1.0 / 60.0);
        EXPECT_EQ(first.steps, 1) << speedText(before);
        EXPECT_FALSE(first.untilBudget) << speedText(before);
        EXPECT_EQ(pace.speed(), RunSpeed::Paused);
        EXPECT_EQ(stepsOver(pace, 60), 0) << speedText(before);
    }
}

TEST(LockstepPace, FastestStepsAgainstTheBudgetAndALongFrameIsCutAndCounted) {
    LockstepPace pace;
    pace.setSpeed(RunSpeed::Fastest);
    EXPECT_TRUE(pace.plan(1.0 / 60.0).untilBudget);

    pace.setSpeed(RunSpeed::Double);
    // Five seconds without a frame (a dialog held the loop): at most the
    // catch-up, and the rest of the time counted as let go.
    const LockstepPace::Frame late = pace.plan(5.0);
    EXPECT_EQ(late.steps, LockstepPace::kMaxStepsPerFrame);
    EXPECT_NEAR(late.lostSeconds, 5.0 - LockstepPace::kMaxStepsPerFrame * LockstepPace::kStepSeconds / 2.0, 1e-9);
    EXPECT_EQ(pace.plan(0.01).steps, 2);
}

class SimulatedRunTest : public SimulationSceneFixture {
protected:
    // Programs the scene's run starts, on the arena's flat ground.
    Robot& addCar(double x) {
        Robot& robot = addPlacedRobot(x, 2400, 1.5);
        robot.settings().programBinary = VANDU_EXAMPLES_DIR "/BumperCar.emu";
        EXPECT_TRUE(robot.loadProgram());
        return robot;
    }
    void runOnSimulatedTime(std::uint32_t endMs = 0, const std::string& trace = std::string()) {
        RunPlan plan;
        plan.simulatedTime = true;
        plan.endMs = endMs;
        plan.tracePath = trace;
        scene->setRunPlan(plan);
        scene->toggleRun();
        ASSERT_NE(scene->simulatedRun(), nullptr);
    }
    std::uint32_t nowMs() const { return scene->simulatedRun()->nowMs(); }
};

TEST_F(SimulatedRunTest, FramesStepTheRunAtTheChosenSpeed) {
    Robot& robot = addCar(2400);
    frame(0.02);  // the robot is built
    runOnSimulatedTime();
    EXPECT_EQ(robot.emulator().state(), EmulatorState::ProgramRunning);
    EXPECT_TRUE(robot.emulator().inLockstep());

    struct Case {
        RunSpeed speed;
        std::uint32_t msInTenFrames;  // of 0.02 s each
    };
    const Case cases[] = {
        {RunSpeed::RealTime, 200}, {RunSpeed::Double, 400}, {RunSpeed::Quadruple, 800}, {RunSpeed::Paused, 0}};
    for (const Case& c : cases) {
        scene->pace().setSpeed(c.speed);
        const std::uint32_t before = nowMs();
        for (int i = 0; i < 10; ++i) frame(0.02);
        EXPECT_EQ(nowMs() - before, c.msInTenFrames) << speedText(c.speed);
        // The program's clock is the run's.
        EXPECT_EQ(robot.emulator().simulatedMs(), nowMs()) << speedText(c.speed);
        const RunTime time = scene->runClock().read();
        EXPECT_TRUE(time.simulatedTime);
        EXPECT_EQ(time.speed, c.speed);
        EXPECT_DOUBLE_EQ(time.simulatedSeconds, nowMs() / 1000.0);
    }

    // Paused: one step is 0.01 s, and then the run holds again.
    const std::uint32_t held = nowMs();
    scene->pace().requestStep();
    frame(0.02);
    EXPECT_EQ(nowMs(), held + 10);
    frame(0.02);
    EXPECT_EQ(nowMs(), held + 10);

    // The bricks' outputs drive the robot: the car has gone forward.
    const Ogre::Vector3 before = vehicleOf(robot)->chassis().position();
    scene->pace().setSpeed(RunSpeed::Quadruple);
    for (int i = 0; i < 50; ++i) frame(0.02);
    EXPECT_GT((vehicleOf(robot)->chassis().position() - before).length(), 5.0);

    // Back to configuring: the program ends and the brick keeps the host's
    // clock again.
    scene->toggleRun();
    EXPECT_EQ(scene->simulatedRun(), nullptr);
    EXPECT_EQ(robot.emulator().state(), EmulatorState::ProgramLoaded);
    EXPECT_FALSE(robot.emulator().inLockstep());
}

TEST_F(SimulatedRunTest, ConfiguringOnSimulatedTimeLeavesTheWorldAsBuilt) {
    struct Case {
        bool simulatedTime;
        bool falls;  // placed in the air, it drops in the frames
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        RunPlan plan;
        plan.simulatedTime = c.simulatedTime;
        scene->setRunPlan(plan);
        Robot& robot = addPlacedRobot(2400 + (c.simulatedTime ? 300 : 0), 2400, 20.0);
        frame(0.02);
        const Ogre::Vector3 built = vehicleOf(robot)->chassis().position();
        for (int i = 0; i < 30; ++i) frame(0.02);
        const double dropped = built.y - vehicleOf(robot)->chassis().position().y;
        if (c.falls)
            EXPECT_GT(dropped, 1.0);
        else
            EXPECT_EQ(dropped, 0.0);
    }
}

TEST_F(SimulatedRunTest, ARunWithAnEndHoldsThereWithItsTraceWritten) {
    addCar(2400);
    frame(0.02);
    const std::string trace = std::string(VANDU_RENDER_TEST_DIR) + "/simulated-run-trace.csv";
    std::remove(trace.c_str());
    runOnSimulatedTime(250, trace);
    scene->pace().setSpeed(RunSpeed::Fastest);
    for (int i = 0; i < 20; ++i) frame(0.02);
    EXPECT_EQ(nowMs(), 250u);
    const RunTime time = scene->runClock().read();
    EXPECT_TRUE(time.ended);
    EXPECT_FALSE(time.recordFailed);

    std::ifstream in(trace);
    std::vector<std::string> times;
    for (std::string line; std::getline(in, line);) times.push_back(line.substr(0, line.find(',')));
    // The header, the samples every 0.1 s and the end's.
    EXPECT_EQ(times, (std::vector<std::string>{"time", "0.000", "0.100", "0.200", "0.250"}));
    scene->toggleRun();
}

TEST_F(SimulatedRunTest, ATraceThatCannotBeWrittenEndsTheWaitAtOnce) {
    addCar(2400);
    frame(0.02);
    runOnSimulatedTime(1000, std::string(VANDU_RENDER_TEST_DIR) + "/no-such-folder/trace.csv");
    const RunTime time = scene->runClock().read();
    EXPECT_TRUE(time.ended);
    EXPECT_TRUE(time.recordFailed);
    // The run itself goes on.
    frame(0.02);
    EXPECT_EQ(nowMs(), 20u);
    scene->toggleRun();
}

}  // namespace
}  // namespace vandu::test
