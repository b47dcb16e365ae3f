/*
 * Drives Robot and Simulation through real test plug-ins and small emulator images, checking
 * sensor lifetimes, program states and list ownership. Sensor tests read two records side by side:
 * the event log kept inside each plug-in's library and the calls noted by a recording attacher.
 * Both the plug-ins and Robot's attacher pointer outlive a single test, so the fixture clears the
 * logs and installs the attacher before each test and removes it afterwards. Program tests write
 * an image, load it, start it and then poll, because the emulator changes its state and motor
 * values on its own time.
 */
#include "base/PluginManager.h"
#include "model/Robot.h"
#include "model/SensorAttacher.h"
#include "model/Simulation.h"
#include "tests/support/TestSensorPlugin.h"
#include "tests/emulator/TestPrograms.h"
#include "tests/emulator/WaitUntil.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

namespace vandu {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;
using testing::ImageFolder;
using testing::TestSensorLogFunction;
namespace programs = testing::programs;

// The plug-ins "Right Touch Sensor" (reading 100) and "Compass Sensor"
// (reading 200), registered once for the whole process; no plug-in is named
// "Left Touch Sensor".
SensorPlugin* plugin(const std::string& name) {
    // The static local runs loadPlugins on the first call only; later calls go straight to the
    // lookup.
    static const int loaded = PluginManager::instance().loadPlugins(VANDU_TEST_MODEL_PLUGIN_FOLDER);
    (void)loaded;
    return PluginManager::instance().find(name);
}

// The events the named test plug-in recorded.
std::vector<std::string>& events(const std::string& name) {
    // Gives the returned reference something that outlives the call. Each lookup that finds no
    // plug-in shares this one vector.
    static std::vector<std::string> none;
    for (const PluginManager::Entry& entry : PluginManager::instance().entries()) {
        if (entry.name != name) continue;
        // The log lives in the plug-in's own library, so the symbol is looked up through that
        // entry's handle. This keeps the two plug-ins' events apart though both use the same
        // symbol name.
        auto log = reinterpret_cast<TestSensorLogFunction>(dlsym(entry.library, "TestSensorLog"));
        return log()->events;
    }
    return none;
}

// A body with a non-null vehicle, so that an attach call made with a body differs from one made
// without.
class FakeBody : public RobotBody {
public:
    RobotVehicle* vehicle() override { return reinterpret_cast<RobotVehicle*>(this); }
};

// Attaches sensors the way the controller will, and remembers the calls.
class RecordingAttacher : public SensorAttacher {
public:
    void attachSensor(Sensor& sensor, RobotBody* body, int port) override {
        // Only the vehicle and the port are passed on. The expected readings show the port's
        // effect: 100 becomes 101 on port 1, while a sensor left unattached reads plain 100.
        sensor.attach(nullptr, nullptr, body != nullptr ? body->vehicle() : nullptr, nullptr, port);
        ports.push_back(port);
        bodies.push_back(body);
    }
    std::vector<int> ports;
    std::vector<RobotBody*> bodies;
};

// Shares the two plug-ins and their logs among the sensor tests. The members are initialised in
// the order written, and that order matters: plugin() loads the libraries, and only then can
// events() find their entries instead of returning the empty fallback.
class RobotSensors : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(right, nullptr);
        ASSERT_NE(compass, nullptr);
        // The default name of port index 2 must find no plug-in, or the expected null sensors and
        // port lists below would be wrong.
        ASSERT_EQ(plugin("Left Touch Sensor"), nullptr);
        // The logs carry over from earlier tests in the process, so they are emptied before events
        // are counted.
        rightEvents.clear();
        compassEvents.clear();
        Robot::setSensorAttacher(&attacher);
    }
    // Robot holds a plain pointer to a member of this fixture, so it is cleared before the fixture
    // goes.
    void TearDown() override { Robot::setSensorAttacher(nullptr); }

    SensorPlugin* right = plugin("Right Touch Sensor");
    SensorPlugin* compass = plugin("Compass Sensor");
    std::vector<std::string>& rightEvents = events("Right Touch Sensor");
    std::vector<std::string>& compassEvents = events("Compass Sensor");
    RecordingAttacher attacher;
};

// With true as its second argument, the constructor makes the sensors at once from the default
// names. Index 3 lies past the three named ports and gives null as well.
TEST_F(RobotSensors, EachNamedPortGetsAnAttachedSensor) {
    Robot robot("1", true);
    ASSERT_NE(robot.sensor(0), nullptr);
    ASSERT_NE(robot.sensor(1), nullptr);
    EXPECT_EQ(robot.sensor(2), nullptr);  // no plug-in bears the name
    EXPECT_EQ(robot.sensor(3), nullptr);
    // Ports are handed to the attacher counted from one: sensor index 0 goes to port 1, index 1 to
    // port 2.
    EXPECT_EQ(attacher.ports, (std::vector<int>{1, 2}));
    EXPECT_EQ(attacher.bodies, (std::vector<RobotBody*>{nullptr, nullptr}));

    robot.pushSensorValues();
    // Each value is the plug-in's reading plus the port: 100 + 1 and 200 + 2. A port without a
    // sensor leaves the emulator at 0.
    EXPECT_EQ(robot.emulator().sensorValue(0), 101);
    EXPECT_EQ(robot.emulator().sensorValue(1), 202);
    EXPECT_EQ(robot.emulator().sensorValue(2), 0);
}

TEST_F(RobotSensors, RobotsReadFromFilesWaitForTheirSensors) {
    Robot robot("2", false);
    EXPECT_EQ(robot.sensor(0), nullptr);
    EXPECT_TRUE(rightEvents.empty());
    // The names are changed before the sensors exist. Index 0 becomes empty and gets none, while
    // indices 1 and 2 both name the compass, so one plug-in serves two ports.
    robot.settings().setSensorName(2, "Compass Sensor");
    robot.settings().setSensorName(0, "");
    auto body = std::make_unique<FakeBody>();
    // The raw pointer is kept because setBody takes over the ownership; it is compared with what
    // the attacher receives.
    RobotBody* placed = body.get();
    robot.setBody(std::move(body));
    robot.makeSensors();
    EXPECT_EQ(robot.sensor(0), nullptr);
    EXPECT_NE(robot.sensor(1), nullptr);
    EXPECT_NE(robot.sensor(2), nullptr);
    EXPECT_EQ(attacher.ports, (std::vector<int>{2, 3}));
    EXPECT_EQ(attacher.bodies, (std::vector<RobotBody*>{placed, placed}));
    // The last event belongs to the sensor at index 2, hence port 3.
    EXPECT_NE(compassEvents.back().find("port 3 placed"), std::string::npos) << compassEvents.back();
}

TEST_F(RobotSensors, RemakingDeletesTheOldSensorsFirst) {
    Robot robot("3", true);
    // Drops the events of the constructor's own sensors, so that the four counted below come from
    // the remake alone.
    rightEvents.clear();
    robot.makeSensors();
    ASSERT_EQ(rightEvents.size(), 4u);
    EXPECT_EQ(rightEvents[0].substr(0, 7), "detach ");
    EXPECT_EQ(rightEvents[1].substr(0, 7), "delete ");
    EXPECT_EQ(rightEvents[2].substr(0, 4), "new ");
    EXPECT_EQ(rightEvents[3].substr(0, 7), "attach ");
    // The old instance has left the plug-in's list, and the one that remains is what the robot now
    // holds.
    EXPECT_EQ(right->instances.size(), 1u);
    EXPECT_EQ(right->instances[0], robot.sensor(0));
}

TEST_F(RobotSensors, DestroyingARobotDetachesAndDeletesItsSensors) {
    {
        Robot robot("4", true);
        EXPECT_EQ(right->instances.size(), 1u);
        // Cleared while the robot still lives, so only what its destructor causes at the closing
        // brace is recorded.
        rightEvents.clear();
    }
    EXPECT_EQ(rightEvents.size(), 2u);
    EXPECT_EQ(rightEvents[0].substr(0, 7), "detach ");
    EXPECT_EQ(rightEvents[1].substr(0, 7), "delete ");
    EXPECT_TRUE(right->instances.empty());
}

TEST_F(RobotSensors, WithoutAnAttacherSensorsAreMadeButNotAttached) {
    // Undoes the attacher that SetUp installed; it has to happen before the robot makes its
    // sensors in the constructor.
    Robot::setSensorAttacher(nullptr);
    Robot robot("5", true);
    EXPECT_NE(robot.sensor(0), nullptr);
    EXPECT_TRUE(attacher.ports.empty());
    robot.pushSensorValues();
    EXPECT_EQ(robot.emulator().sensorValue(0), 100);
}

// One thread pushes readings without pause while this one replaces the sensors 200 times, so a
// push can fall in the middle of a remake.
TEST_F(RobotSensors, ReadingsAndRemakesMayOverlap) {
    Robot robot("6", true);
    std::atomic<bool> done{false};
    std::thread render([&] {
        while (!done.load()) robot.pushSensorValues();
    });
    for (int i = 0; i < 200; ++i) robot.makeSensors();
    // The flag must be set before the join, because the other thread loops until it sees it.
    done.store(true);
    render.join();
    // A push after the join gives a settled value, wherever the last overlapping one fell.
    robot.pushSensorValues();
    EXPECT_EQ(robot.emulator().sensorValue(1), 202);
    // The constructor and the loop made 201 compass sensors in turn; one may be left.
    EXPECT_EQ(compass->instances.size(), 1u);
}

// setBody moves the body in, body() only looks at it, and takeBody hands the same object back and
// leaves the robot without one.
TEST(RobotBodyHandle, SetAndTakenBack) {
    Robot robot("7", false);
    EXPECT_EQ(robot.body(), nullptr);
    auto body = std::make_unique<FakeBody>();
    RobotBody* placed = body.get();
    robot.setBody(std::move(body));
    EXPECT_EQ(robot.body(), placed);
    EXPECT_EQ(robot.takeBody().get(), placed);
    EXPECT_EQ(robot.body(), nullptr);
}

// A robot without sensors and a folder for its images. The folder is declared first and so is
// destroyed after the robot, whose program has ended by then.
class RobotProgram : public ::testing::Test {
protected:
    ImageFolder folder;
    Robot robot{"8", false};
    // Asks the emulator afresh on each call, which lets waitUntil poll it.
    EmulatorState state() { return robot.emulator().state(); }
};

TEST_F(RobotProgram, AnEmptyProgramPathLoadsNothing) {
    EXPECT_FALSE(robot.loadProgram());
    EXPECT_EQ(state(), EmulatorState::Stopped);
    EXPECT_EQ(robot.emulator().programPath(), "");
    EXPECT_FALSE(robot.start());
    EXPECT_FALSE(robot.stop());
    EXPECT_FALSE(robot.pause());
}

// A file that is no image leaves LoadFailed, a different state from the Stopped of a robot that
// was given no program.
TEST_F(RobotProgram, ABrokenImageDoesNotLoad) {
    robot.settings().programBinary = folder.writeBytes("broken.emu", "no image");
    EXPECT_FALSE(robot.loadProgram());
    EXPECT_EQ(state(), EmulatorState::LoadFailed);
    EXPECT_FALSE(robot.start());
}

TEST_F(RobotProgram, StartPauseResumeStop) {
    robot.settings().programBinary = folder.write("busy.emu", programs::busyRobot());
    ASSERT_TRUE(robot.loadProgram());
    EXPECT_EQ(state(), EmulatorState::ProgramLoaded);
    // A loaded program that has not started can be neither paused nor stopped; both calls refuse.
    EXPECT_FALSE(robot.pause());
    EXPECT_FALSE(robot.stop());

    robot.emulator().setSensorValue(0, 0);
    ASSERT_TRUE(robot.start());
    // Starting is waited for, since start() may return before the program runs. The motors need a
    // wait of their own, as they change only once the program has set them.
    ASSERT_TRUE(waitUntil([&] { return state() == EmulatorState::ProgramRunning; }));
    ASSERT_TRUE(waitUntil([&] { return robot.emulator().motorValue(0) != 0; }));

    // Pausing takes effect before the call returns, so state and motors are checked without
    // waiting.
    EXPECT_TRUE(robot.pause());
    EXPECT_EQ(state(), EmulatorState::ProgramPaused);
    EXPECT_EQ(robot.emulator().motorValue(0), 0);
    EXPECT_EQ(robot.emulator().motorValue(2), 0);
    EXPECT_FALSE(robot.pause());
    EXPECT_EQ(state(), EmulatorState::ProgramPaused);

    ASSERT_TRUE(robot.start());  // resumes
    EXPECT_EQ(state(), EmulatorState::ProgramRunning);
    EXPECT_TRUE(robot.stop());
    // Stopping ends in ProgramLoaded rather than Stopped: the image stays and can be started
    // again.
    EXPECT_TRUE(waitUntil([&] { return state() == EmulatorState::ProgramLoaded; }));
    EXPECT_EQ(robot.emulator().motorValue(2), 0);
}

// A paused program stops without going on first: its motors stay still and
// the robot is ready for a new start (or a new program) again.
TEST_F(RobotProgram, APausedProgramStops) {
    robot.settings().programBinary = folder.write("busy.emu", programs::busyRobot());
    ASSERT_TRUE(robot.loadProgram());
    ASSERT_TRUE(robot.start());
    ASSERT_TRUE(waitUntil([&] { return robot.emulator().motorValue(0) != 0; }));
    ASSERT_TRUE(robot.pause());
    EXPECT_TRUE(robot.stop());
    EXPECT_TRUE(waitUntil([&] { return state() == EmulatorState::ProgramLoaded; }));
    EXPECT_EQ(robot.emulator().motorValue(0), 0);
    EXPECT_EQ(robot.emulator().motorValue(2), 0);
    EXPECT_FALSE(robot.stop()) << "nothing left to stop";
    // Loaded again: a new image may be loaded, and it starts.
    EXPECT_TRUE(robot.loadProgram());
    EXPECT_TRUE(robot.start());
    EXPECT_TRUE(waitUntil([&] { return state() == EmulatorState::ProgramRunning; }));
    EXPECT_TRUE(robot.stop());
    EXPECT_TRUE(waitUntil([&] { return state() == EmulatorState::ProgramLoaded; }));
}

// A program that set its motors once and then only waits: paused, the robot
// stands; resumed, it drives on as the program last said, each time.
TEST_F(RobotProgram, ResumingGivesTheMotorsBackWhatTheProgramLastSet) {
    robot.settings().programBinary = folder.write("sets.emu", programs::setsMotorsThenSleeps());
    ASSERT_TRUE(robot.loadProgram());
    ASSERT_TRUE(robot.start());
    // Both motors are awaited, because a pause between the two settings would catch only the first
    // of them.
    ASSERT_TRUE(waitUntil([&] { return robot.emulator().motorValue(0) == 1 && robot.emulator().motorValue(2) == 2; }));
    // The second round shows that the zeros of the first pause did not replace the values to be
    // given back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(robot.pause());
        EXPECT_EQ(robot.emulator().motorValue(0), 0);
        EXPECT_EQ(robot.emulator().motorValue(2), 0);
        ASSERT_TRUE(robot.start());
        EXPECT_EQ(state(), EmulatorState::ProgramRunning);
        // Read at once after the resume. The program sleeps and will not set its motors again, so
        // the values must come from resuming itself.
        EXPECT_EQ(robot.emulator().motorValue(0), 1) << "forward again";
        EXPECT_EQ(robot.emulator().motorValue(2), 2) << "backward again";
    }
    // A stopped program starts from its beginning: its motors start at rest.
    robot.stop();
    ASSERT_TRUE(waitUntil([&] { return state() == EmulatorState::ProgramLoaded; }));
    EXPECT_EQ(robot.emulator().motorValue(0), 0);
    EXPECT_EQ(robot.emulator().motorValue(2), 0);
}

TEST_F(RobotProgram, DestroyingARobotEndsItsProgram) {
    // The image loops for ever, so destruction must end it from outside, both while it runs and
    // while it is paused. Waiting for a natural end would hang here.
    for (bool pause : {false, true}) {
        auto running = std::make_unique<Robot>("9", false);
        running->settings().programBinary = folder.write("spin.emu", programs::spinsForever());
        ASSERT_TRUE(running->loadProgram());
        ASSERT_TRUE(running->start());
        ASSERT_TRUE(waitUntil([&] { return running->emulator().state() == EmulatorState::ProgramRunning; }));
        if (pause) running->pause();
        running.reset();  // must return
    }
}

TEST(Simulation, IdsStayUniqueWithinTheSameSecond) {
    Simulation simulation(nullptr);
    // Taken before the first id is given out, so it is a lower bound for the clock-based ids.
    const std::int64_t before = Simulation::now();
    Robot& first = simulation.addRobot();
    Robot& second = simulation.addRobot();
    Obstacle templ;
    templ.mass = 1;
    Obstacle& crate = simulation.addObstacle(templ);
    Obstacle& ball = simulation.addObstacle(templ);
    // Robots and obstacles draw from one set of ids. Four additions usually fall within one
    // second, where the bare clock would give the same number four times; a set of four shows they
    // differ.
    const std::set<std::string> ids{first.id(), second.id(), crate.id, ball.id};
    EXPECT_EQ(ids.size(), 4u);
    for (const std::string& id : ids) {
        EXPECT_GE(std::stoll(id), before);
        EXPECT_EQ(std::to_string(std::stoll(id)), id) << "decimal without leading zeros";
    }
    EXPECT_EQ(first.settings().name, "Robot: " + first.id());
    EXPECT_EQ(templ.id, "") << "the template keeps no id";
}

TEST(Simulation, RobotsLeaveTheListWithoutBeingDeleted) {
    Simulation simulation(std::make_unique<WorldSettings>());
    Robot& a = simulation.addRobot();
    Robot& b = simulation.addRobot();
    Robot& c = simulation.addRobot();
    std::unique_ptr<Robot> removed = simulation.removeRobot(b);
    // Ownership passes to the caller. The reference b stays valid while removed lives, which is
    // why it can be used for the second removal, now answered with null.
    ASSERT_EQ(removed.get(), &b);
    EXPECT_EQ(simulation.robots(), (std::vector<Robot*>{&a, &c}));
    EXPECT_EQ(simulation.removeRobot(b), nullptr);

    // Takes the remaining robots in their order and leaves the simulation's list empty.
    const auto taken = simulation.takeRobots();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].get(), &a);
    EXPECT_EQ(taken[1].get(), &c);
    EXPECT_TRUE(simulation.robots().empty());
}

TEST(Simulation, StartAllAndStopAllReachEveryRobot) {
    ImageFolder folder;
    const std::string image = folder.write("sleep.emu", programs::sleepsForever());
    Simulation simulation(std::make_unique<WorldSettings>());
    // Two robots share one image and the third has no program, so startAll and stopAll must also
    // cope with a robot that cannot start.
    for (int i = 0; i < 3; ++i) {
        Robot& robot = simulation.addRobot();
        if (i < 2) {
            robot.settings().programBinary = image;
            ASSERT_TRUE(robot.loadProgram());
        }
    }
    simulation.startAll();
    const auto robots = simulation.robots();
    auto allRunning = [&] {
        return robots[0]->emulator().state() == EmulatorState::ProgramRunning &&
               robots[1]->emulator().state() == EmulatorState::ProgramRunning;
    };
    ASSERT_TRUE(waitUntil(allRunning));
    EXPECT_EQ(robots[2]->emulator().state(), EmulatorState::Stopped);
    simulation.stopAll();
    EXPECT_TRUE(waitUntil([&] {
        return robots[0]->emulator().state() == EmulatorState::ProgramLoaded &&
               robots[1]->emulator().state() == EmulatorState::ProgramLoaded;
    }));
}

}  // namespace
}  // namespace vandu
