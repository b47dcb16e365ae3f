/*
 * Drives ControllerCore from the test's thread, which plays the GUI thread, while a queueing
 * render side notes the commands it is sent in a Journal. Many tests step by hand: a request
 * queues a command, render.runFrame() carries it out, and removalEvents().handlePending() finishes
 * removals on the GUI side, so checks can stand between the steps. The last group turns on a real
 * render loop with allowLoop(true) and waits with waitUntil. Deletion is seen from outside, by
 * counting the test plug-in's live sensors against a baseline taken at the start of the test.
 */
#include "base/PluginManager.h"
#include "model/ControllerCore.h"
#include "model/Obstacle.h"
#include "model/Robot.h"
#include "model/SensorAttacher.h"
#include "model/Simulation.h"
#include "model/SimulationFile.h"
#include "model/StateListener.h"
#include "model/WorldSettings.h"
#include "tests/emulator/TestPrograms.h"
#include "tests/model/QueueRenderSide.h"
#include "tests/model/RecordingSink.h"
#include "tests/emulator/WaitUntil.h"

#include <OgreLogManager.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The controller's logic on a render side without an engine: which commands
// each request sends, the state it ends in, the selection after removals,
// and how closing hands the robots back and deletes them.
namespace vandu {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;
using testing::ImageFolder;
using testing::Journal;
using testing::QueueRenderSide;
using testing::RecordingSink;
namespace programs = testing::programs;

// The live sensors of the test plug-in on every robot's port 0: one per
// robot that has not been deleted.
std::size_t liveRobotSensors() {
    // A function-local static is initialised once, on the first call, so later calls only count
    // and do not load the plug-ins again.
    static const int loaded = PluginManager::instance().loadPlugins(VANDU_TEST_MODEL_PLUGIN_FOLDER);
    (void)loaded;
    // A plug-in that is not found counts as zero sensors, so tests expecting the baseline plus
    // some robots fail instead of crashing.
    SensorPlugin* plugin = PluginManager::instance().find("Right Touch Sensor");
    return plugin != nullptr ? plugin->instances.size() : 0;
}

// Counts refreshes and records what the listener could see at each one.
class CountingListener : public StateListener {
public:
    // The look is optional; refresh tests it first, because calling an empty std::function throws.
    explicit CountingListener(std::function<void()> look = {}) : look_(std::move(look)) {}
    void refresh() override {
        ++refreshes;
        if (look_) look_();
    }
    // Writable from outside, so a test can set it to zero after its preparation and count only the
    // refreshes of the request under test.
    int refreshes = 0;

private:
    std::function<void()> look_;
};

// Records the attach calls of the robots' sensors in the journal.
class JournalAttacher : public SensorAttacher {
public:
    explicit JournalAttacher(Journal& journal, std::function<std::string()> note = {})
        : journal_(journal), note_(std::move(note)) {}
    // The note is computed at the moment of the attach, not when the attacher is made. Port 1 with
    // a note of "---" is written as "attach 1 ---".
    void attachSensor(Sensor&, RobotBody*, int port) override {
        journal_.add("attach " + std::to_string(port) + (note_ ? " " + note_() : std::string()));
    }

private:
    Journal& journal_;
    std::function<std::string()> note_;
};

// The program's log lines, as the engine's log manager receives them.
class LogLines : public Ogre::LogListener {
public:
    LogLines() {
        // Ogre's log manager is a singleton, so one is made only when none exists; manager_ then
        // owns it, and stays empty when someone else does.
        if (Ogre::LogManager::getSingletonPtr() == nullptr) manager_ = std::make_unique<Ogre::LogManager>();
        // The flags make this the default log, without debugger output and without a file on disk,
        // so lines logged through the manager arrive here and leave nothing behind.
        log_ = Ogre::LogManager::getSingleton().createLog("controller-core-test.log", true, false, true);
        log_->addListener(this);
    }
    // The listener and the log go first; manager_ is a member and is destroyed after this body, so
    // the singleton is still there for both calls.
    ~LogLines() override {
        log_->removeListener(this);
        Ogre::LogManager::getSingleton().destroyLog(log_);
    }
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                       bool&) override {
        lines.push_back(message);
    }
    std::vector<std::string> lines;

private:
    std::unique_ptr<Ogre::LogManager> manager_;
    Ogre::Log* log_ = nullptr;
};

class ControllerCoreTest : public ::testing::Test {
protected:
    // The toolkit is initialised once for the whole suite. It supplies the application object
    // through which one test delivers the pending events.
    static void SetUpTestSuite() { wx_ = new wxInitializer; }
    static void TearDownTestSuite() {
        delete wx_;
        wx_ = nullptr;
    }

    ControllerCoreTest() {
        EXPECT_GE(liveRobotSensors(), 0u);  // loads the plug-ins once
        // The render side and the controller refer to each other: the render side is built first,
        // passed to the controller's constructor, and only then told about the controller.
        render.setController(&core);
        core.setMessageSink(&messages);
        core.addListener(&listener);
        Robot::setSensorAttacher(&attacher);
    }
    // The attacher is a static of Robot, shared by all tests, while the object it points to is a
    // member of this fixture. It is cleared here, before that member is destroyed.
    ~ControllerCoreTest() override { Robot::setSensorAttacher(nullptr); }

    // A new simulation with named robots; the journal starts empty after it.
    std::vector<Robot*> newWithRobots(int count) {
        EXPECT_TRUE(core.newSimulation(std::make_unique<WorldSettings>()));
        std::vector<Robot*> robots;
        for (int i = 0; i < count; ++i) {
            Robot* robot = core.addRobot();
            EXPECT_NE(robot, nullptr);
            // A function that returns a value cannot use ASSERT, so the failure is recorded above
            // and the loop stops before the null is used. The list is then shorter than count.
            if (robot == nullptr) break;
            // The journal names robots by their settings, so the first one appears in commands as
            // "r0".
            robot->settings().name = "r" + std::to_string(i);
            robots.push_back(robot);
        }
        journal.clear();
        listener.refreshes = 0;
        return robots;
    }
    std::vector<std::string> commands() const { return journal.entries(); }

    // The order of these three matters: each is passed to the constructor of the next. Destruction
    // runs backwards, so the controller goes while its render side and the journal still exist.
    Journal journal;
    QueueRenderSide render{journal};
    ControllerCore core{render};
    RecordingSink messages;
    CountingListener listener;
    JournalAttacher attacher{journal};
    ImageFolder folder;
    static wxInitializer* wx_;
};

wxInitializer* ControllerCoreTest::wx_ = nullptr;

// --- state machine --------------------------------------------------------

struct StateCase {
    const char* name;
    int robots;              // in a new simulation; -1: no simulation
    bool programs;           // each robot runs a program that spins
    std::function<void(ControllerCore&)> before;  // brings the controller to the starting state
    std::function<bool(ControllerCore&)> operation;
    ControllerState expected;
    bool result;
    // Only what the operation itself sends; the journal is cleared after the preparation.
    std::vector<std::string> queued;
    int refreshes;
    // Compared only in rows with programs set; in the others the value is not read.
    EmulatorState programsAfter;
};

bool start(ControllerCore& core) { return core.startSimulation(); }
// The controller's two configure requests are wrapped to return true to fit the table, so the
// result column says something only for start and reset.
bool configureWorld(ControllerCore& core) {
    core.configureWorld();
    return true;
}
bool configureRobot(ControllerCore& core) {
    core.configureRobot();
    return true;
}
bool reset(ControllerCore& core) { return core.resetSimulation(); }
void nothing(ControllerCore&) {}
// Programs started one by one, as their robot pages do.
void startedOneByOne(ControllerCore& core) {
    // Goes to the robots directly, past startSimulation. Resetting from here is therefore expected
    // to send buildRobots alone, while a reset after a controller start sends toggleRun first.
    for (Robot* robot : core.robots()) {
        ASSERT_TRUE(robot->start());
        // A successful start does not mean that the program is already running, so its state is
        // waited for. Without the wait the operation under test could meet a program that is still
        // starting.
        ASSERT_TRUE(waitUntil([&] { return robot->emulator().state() == EmulatorState::ProgramRunning; }));
    }
}
void running(ControllerCore& core) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the checks that
    // follow would still run.
    ASSERT_TRUE(core.startSimulation());
    for (Robot* robot : core.robots())
        ASSERT_TRUE(waitUntil([&] { return robot->emulator().state() == EmulatorState::ProgramRunning; }));
}
void configuring(ControllerCore& core) { core.configureRobot(); }
void onSimulatedTime(ControllerCore& core) {
    RunPlan plan;
    plan.simulatedTime = true;
    core.setRunPlan(plan);
}

TEST_F(ControllerCoreTest, StateTransitions) {
    // A row reads from left to right. "reset while running" makes two robots with programs, starts
    // them and resets: the state must be Ready, the result true, the commands toggleRun then
    // buildRobots, with two refreshes and both programs loaded again.
    const std::vector<StateCase> cases = {
        {"start without robots stays Ready", 0, false, nothing, start, ControllerState::Ready, false, {}, 0,
         EmulatorState::Stopped},
        {"start with robots runs their programs", 2, true, nothing, start, ControllerState::Running, true,
         {"toggleRun"}, 1, EmulatorState::ProgramRunning},
        // The render side starts them, in lockstep with its world.
        {"start on simulated time leaves the programs loaded", 2, true, onSimulatedTime, start,
         ControllerState::Running, true, {"toggleRun"}, 1, EmulatorState::ProgramLoaded},
        {"start on simulated time stops programs started one by one", 2, true,
         [](ControllerCore& core) {
             onSimulatedTime(core);
             startedOneByOne(core);
         },
         start, ControllerState::Running, true, {"toggleRun"}, 1, EmulatorState::ProgramLoaded},
        // A stopped program is ready to run again.
        {"configure world while running stops every program", 2, true, running, configureWorld,
         ControllerState::Ready, true, {"toggleRun"}, 1, EmulatorState::ProgramLoaded},
        {"configure world from the robot view", 1, false, configuring, configureWorld, ControllerState::Ready, true,
         {"toggleView"}, 1, EmulatorState::Stopped},
        {"configure world when Ready does nothing", 1, true, nothing, configureWorld, ControllerState::Ready, true,
         {}, 0, EmulatorState::ProgramLoaded},
        {"configure world without a simulation does nothing", -1, false, nothing, configureWorld,
         ControllerState::NoSimulation, true, {}, 0, EmulatorState::Stopped},
        {"configure robot from Ready", 1, false, nothing, configureRobot, ControllerState::Configure, true,
         {"toggleView"}, 1, EmulatorState::Stopped},
        {"configure robot toggles again from Configure", 1, false, configuring, configureRobot,
         ControllerState::Configure, true, {"toggleView"}, 1, EmulatorState::Stopped},
        {"configure robot while running", 1, true, running, configureRobot, ControllerState::Configure, true,
         {"toggleView"}, 1, EmulatorState::ProgramRunning},
        // Reset: every program stopped and loaded again, every robot rebuilt
        // at its start, in one step.
        {"reset while running", 2, true, running, reset, ControllerState::Ready, true, {"toggleRun", "buildRobots"},
         2, EmulatorState::ProgramLoaded},
        {"reset stops programs started one by one", 2, true, startedOneByOne, reset, ControllerState::Ready, true,
         {"buildRobots"}, 1, EmulatorState::ProgramLoaded},
        {"reset from the robot view", 1, false, configuring, reset, ControllerState::Configure, true,
         {"buildRobots"}, 1, EmulatorState::Stopped},
        {"reset without a simulation does nothing", -1, false, nothing, reset, ControllerState::NoSimulation, false,
         {}, 0, EmulatorState::Stopped},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row has a journal, render side and controller of its own, so nothing is carried
        // over; the fixture's core takes no part.
        Journal caseJournal;
        QueueRenderSide side(caseJournal);
        // Filled in before the listener is registered, so the look does not meet a null pointer.
        // Two is the largest number of robots in the table.
        ControllerCore* told = nullptr;
        // Listeners look at the robots when they are told.
        CountingListener counting([&] { EXPECT_LE(told->robots().size(), 2u); });
        {
            ControllerCore controller(side);
            told = &controller;
            side.setController(&controller);
            controller.addListener(&counting);
            std::vector<Robot*> robots;
            if (c.robots >= 0) {
                ASSERT_TRUE(controller.newSimulation(std::make_unique<WorldSettings>()));
                for (int i = 0; i < c.robots; ++i) robots.push_back(controller.addRobot());
            }
            const std::string image = folder.write("spin.emu", programs::spinsForever());
            for (Robot* robot : robots) {
                if (!c.programs) continue;
                robot->settings().programBinary = image;
                ASSERT_TRUE(robot->loadProgram());
            }
            c.before(controller);
            // Kept only for the failure text, which then tells which state the operation started
            // from.
            const ControllerState before = controller.state();
            // The preparation sends commands and refreshes too, for example toggleRun when it
            // starts the programs; both records are emptied so that only the operation is
            // measured.
            caseJournal.clear();
            counting.refreshes = 0;

            EXPECT_EQ(c.operation(controller), c.result);
            EXPECT_EQ(controller.state(), c.expected) << "from state " << int(before);
            EXPECT_EQ(caseJournal.entries(), c.queued);
            EXPECT_EQ(counting.refreshes, c.refreshes);
            for (Robot* robot : robots) {
                if (!c.programs) continue;
                // The program's state may follow the request with a delay, so it is waited for.
                // EXPECT lets the remaining robots be checked after a failure.
                EXPECT_TRUE(waitUntil([&] { return robot->emulator().state() == c.programsAfter; }))
                    << "program state " << int(robot->emulator().state());
            }
            // Removed while the controller is whole, so its destruction cannot make this listener
            // read the robots of an object being torn down.
            controller.removeListener(&counting);
        }
    }
}

TEST_F(ControllerCoreTest, ListenersAreToldInOrderAndRemovedOnce) {
    std::vector<std::string> told;
    CountingListener first([&] { told.push_back("first"); });
    CountingListener second([&] { told.push_back("second"); });
    core.removeListener(&listener);
    core.addListener(&first);
    // A null listener is accepted and leaves no trace in the calls below.
    core.addListener(nullptr);
    core.addListener(&second);
    // Adding the same listener again makes a second entry: the list is first, second, first. One
    // removal then leaves second, first, so each add needs a remove of its own.
    core.addListener(&first);
    core.notifyListeners();
    EXPECT_EQ(told, (std::vector<std::string>{"first", "second", "first"}));

    told.clear();
    core.removeListener(&first);  // only the first entry
    core.notifyListeners();
    EXPECT_EQ(told, (std::vector<std::string>{"second", "first"}));
}

TEST_F(ControllerCoreTest, EachRequestSendsItsCommand) {
    std::vector<Robot*> robots = newWithRobots(1);
    Robot& robot = *robots[0];
    Obstacle box;
    box.type = "box";
    box.label = "Box";

    core.placeRobot(robot);
    // Only queues the removal. No frame runs in this test, so the robot still exists for the
    // requests that follow.
    core.removeRobot(robot);
    core.manualDrive();
    core.selectRobot(&robot);
    core.showRobot(robot);
    core.robotSettingsChanged(robot);
    core.setRobotColour(robot, 0.5f, 0.25f, 1.0f);
    core.setGravity(1, -9, 3);
    core.resizeRenderWindow();
    // Selecting a template is itself a placing request, which is why it sends placeObstacle. The
    // controller is given the address, so the template must outlive its use.
    core.setSelectedObstacle(&box);
    EXPECT_EQ(commands(), (std::vector<std::string>{"placeRobot(r0)", "removeRobot(r0)", "switchToManualDrive",
                                                    "selectRobot(r0)", "showRobot", "updateRobotPhysicsAction(r0)",
                                                    "changeRobotColour(r0)", "setGravity(1,-9,3)", "resizeView",
                                                    "placeObstacle"}));

    // In the robot view a selected robot is shown in the studio too.
    core.configureRobot();
    journal.clear();
    core.selectRobot(&robot);
    EXPECT_EQ(commands(), (std::vector<std::string>{"showInStudio(r0)", "selectRobot(r0)"}));
}

// The modified mark: set by every change the controller makes, cleared by
// saving, opening, New and Close; the file the simulation belongs to
// follows open and save.
TEST_F(ControllerCoreTest, EveryChangeMarksTheSimulationUntilItIsSaved) {
    // Static for two reasons: the lambdas below can use it without a capture, and its address
    // stays valid while the controller has it selected.
    static const Obstacle box = [] {
        Obstacle made;
        made.type = "box";
        return made;
    }();
    const struct {
        const char* name;
        std::function<void(ControllerCore&, Robot&)> operation;
        bool changes;
    } cases[] = {
        {"add robot", [](ControllerCore& c, Robot&) { c.addRobot(); }, true},
        {"place robot", [](ControllerCore& c, Robot& r) { c.placeRobot(r); }, true},
        {"remove robot", [](ControllerCore& c, Robot& r) { c.removeRobot(r); }, true},
        {"robot settings", [](ControllerCore& c, Robot& r) { c.robotSettingsChanged(r); }, true},
        {"robot colour", [](ControllerCore& c, Robot& r) { c.setRobotColour(r, 0.5f, 0.5f, 0.5f); }, true},
        {"gravity", [](ControllerCore& c, Robot&) { c.setGravity(0, -1, 0); }, true},
        {"obstacle", [](ControllerCore& c, Robot&) { c.setSelectedObstacle(&box); }, true},
        {"select and show", [](ControllerCore& c, Robot& r) { c.selectRobot(&r); c.showRobot(r); }, false},
        {"start and stop", [](ControllerCore& c, Robot&) { c.startSimulation(); c.configureWorld(); }, false},
        {"robot view and back", [](ControllerCore& c, Robot&) { c.configureRobot(); c.configureWorld(); }, false},
        {"reset", [](ControllerCore& c, Robot&) { c.resetSimulation(); }, false},
    };
    const std::string path = folder.path() + "/marked.vandu";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Robot*> robots = newWithRobots(1);
        EXPECT_TRUE(core.filePath().empty()) << "a new simulation has no file";
        EXPECT_TRUE(core.modified()) << "a robot was added";
        // Adding the robot has already set the mark. Saving clears it, so the check after the
        // operation sees that operation alone.
        ASSERT_TRUE(core.saveSimulation(path));
        EXPECT_FALSE(core.modified());
        EXPECT_EQ(core.filePath(), path);
        c.operation(core, *robots[0]);
        EXPECT_EQ(core.modified(), c.changes);
        // Closing takes three steps when frames are run by hand: the request, the frame that
        // clears the scene, and the events that delete the robots. All three must be over before
        // the next row makes its simulation.
        core.closeSimulation();
        render.runFrame();
        core.removalEvents().handlePending();
        EXPECT_FALSE(core.modified());
        EXPECT_TRUE(core.filePath().empty());
    }
    // Each row saved to the same path, so this opens what the last row wrote.
    ASSERT_TRUE(core.openSimulation(path));
    EXPECT_FALSE(core.modified());
    EXPECT_EQ(core.filePath(), path);
    core.setGravity(0, -2, 0);
    EXPECT_TRUE(core.modified());
    // Frames run by hand here: the close ends before New.
    core.closeSimulation();
    render.runFrame();
    core.removalEvents().handlePending();
    ASSERT_TRUE(core.newSimulation(std::make_unique<WorldSettings>()));
    EXPECT_FALSE(core.modified());
    EXPECT_TRUE(core.filePath().empty());
    // A save that fails leaves the mark and the file as they were.
    core.markModified();
    EXPECT_FALSE(core.saveSimulation(folder.path()));
    EXPECT_TRUE(core.modified());
    EXPECT_TRUE(core.filePath().empty());
}

TEST_F(ControllerCoreTest, ProgressLinesGoToTheLog) {
    // Made before any request, so no line is missed. The whole list is compared, so an additional
    // log line would fail the test as well.
    LogLines log;
    newWithRobots(0);
    core.addRobot();
    core.manualDrive();
    Obstacle box;
    core.setSelectedObstacle(&box);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"create RobotConfScene", "SimulationController::manualDrive",
                                                   "setSelectedObstacle"}));
}

TEST_F(ControllerCoreTest, ObstaclesComeFromTheSelectedTemplate) {
    newWithRobots(0);
    // Without a template the request gives null and must have no side effect: no command and no
    // refresh.
    EXPECT_EQ(core.addObstacle(), nullptr);  // no template yet
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(listener.refreshes, 0);

    Obstacle templ;
    templ.label = "Barrel";
    templ.type = "sphere";
    templ.mass = 3.0f;
    // A position far from zero, so that a copy taking it over would show; the placed obstacles are
    // expected at 0.
    templ.position = {7.0f, 8.0f, 9.0f};
    // Selecting the template already places the first obstacle, so the addObstacle below makes the
    // second. That is why two obstacles, two commands and two refreshes are expected.
    core.setSelectedObstacle(&templ);
    EXPECT_EQ(core.selectedObstacle(), &templ);
    Obstacle* second = core.addObstacle();
    ASSERT_NE(second, nullptr);

    const std::vector<Obstacle*> placed = core.obstacles();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1], second);
    for (const Obstacle* obstacle : placed) {
        EXPECT_EQ(obstacle->label, "Barrel");
        EXPECT_EQ(obstacle->mass, 3.0f);
        EXPECT_FALSE(obstacle->id.empty());
        EXPECT_EQ(obstacle->position.x, 0.0f);  // placed by the scene later
    }
    // Each copy gets an identifier of its own, although both come from the same template.
    EXPECT_NE(placed[0]->id, placed[1]->id);
    EXPECT_EQ(journal.count("placeObstacle"), 2);
    EXPECT_EQ(listener.refreshes, 2);
}

// --- removal and selection -----------------------------------------------

struct SelectionCase {
    int robots;
    // Index of the robot to remove, from 0 to robots - 1; it is also the one selected beforehand.
    int removed;
    int selectedAfter;  // index in the original list, -1 for none
};

TEST_F(ControllerCoreTest, SelectionAfterARobotIsRemoved) {
    // The neighbour after the removed robot is chosen, and the one before it when there is none
    // after. Removing index 1 of three selects old index 2; removing index 2 selects old index 1.
    const std::vector<SelectionCase> cases = {
        {3, 1, 2},   // the middle of three: the one after it
        {3, 2, 1},   // the last of three: the one before it
        {3, 0, 1},   // the first of three
        {2, 0, 1},   // one of two: the other
        {2, 1, 0},
        {1, 0, -1},  // the only one: none
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE("remove " + std::to_string(c.removed) + " of " + std::to_string(c.robots));
        const std::size_t sensorsBefore = liveRobotSensors();
        std::vector<Robot*> robots = newWithRobots(c.robots);
        // The rule applies to removing the selected robot, so that robot is selected first.
        core.setSelectedRobot(robots[std::size_t(c.removed)]);
        Robot* removed = robots[std::size_t(c.removed)];

        core.removeRobot(*removed);
        EXPECT_EQ(core.robots().size(), std::size_t(c.robots));  // nothing happens before the frame
        // The frame takes the robot off the list and moves the selection; deletion and the refresh
        // wait for the event.
        render.runFrame();
        EXPECT_EQ(core.selectedRobot(), c.selectedAfter < 0 ? nullptr : robots[std::size_t(c.selectedAfter)]);
        std::vector<Robot*> left = robots;
        // Erases only the pointer from the test's copy of the list, to give the expected order of
        // the robots that stay.
        left.erase(left.begin() + c.removed);
        EXPECT_EQ(core.robots(), left);
        // The robot lives until the GUI thread handles the event, after the refresh.
        EXPECT_EQ(liveRobotSensors(), sensorsBefore + std::size_t(c.robots));
        EXPECT_EQ(listener.refreshes, 0);
        core.removalEvents().handlePending();
        EXPECT_EQ(listener.refreshes, 1);
        // With three robots the count is the baseline plus 3 after the frame and the baseline plus
        // 2 only now, when the event has been handled.
        EXPECT_EQ(liveRobotSensors(), sensorsBefore + std::size_t(c.robots) - 1);

        // Brings the sensor count back to the baseline, so each row starts without robots of the
        // one before.
        core.closeSimulation();
        render.runFrame();
        core.removalEvents().handlePending();
        EXPECT_EQ(liveRobotSensors(), sensorsBefore);
    }
}

TEST_F(ControllerCoreTest, CloseHandsEveryRobotBackOnceAndRefreshesBeforeDeleting) {
    const std::size_t sensorsBefore = liveRobotSensors();
    std::vector<Robot*> robots = newWithRobots(3);
    // A robot and an obstacle are selected so that the close has something to clear; both
    // selections are expected to be null at the end.
    core.setSelectedRobot(robots[1]);
    Obstacle templ;
    core.setSelectedObstacle(&templ);
    journal.clear();
    listener.refreshes = 0;

    std::vector<std::string> seen;
    // Writes what a listener can read at the moment of each refresh, as state number, robots
    // listed, robots alive, and whether a simulation exists.
    CountingListener watcher([&] {
        seen.push_back(std::to_string(int(core.state())) + " robots " + std::to_string(core.robots().size()) +
                       " alive " + std::to_string(liveRobotSensors() - sensorsBefore) + " simulation " +
                       (core.simulation() != nullptr ? "yes" : "no"));
    });
    core.addListener(&watcher);

    // Sends the first refresh during the call itself, when the state has changed but all three
    // robots are still listed.
    core.closeSimulation();
    EXPECT_EQ(core.state(), ControllerState::NoSimulation);
    EXPECT_TRUE(core.closePending());
    EXPECT_EQ(commands(), (std::vector<std::string>{"clearScene"}));
    EXPECT_NE(core.simulation(), nullptr);  // until the render side cleared the scene

    render.runFrame();
    EXPECT_TRUE(core.robots().empty());
    EXPECT_EQ(liveRobotSensors() - sensorsBefore, 3u);  // handed back, not yet deleted
    // The pointers may still be followed here, because the robots are deleted only when the events
    // are handled. Their bodies are already gone.
    for (Robot* robot : robots) EXPECT_EQ(robot->body(), nullptr);

    core.removalEvents().handlePending();
    // In the second entry the list is empty while three robots are alive: listeners are told
    // before the deletion, so a window can drop its pointers while they are still valid.
    EXPECT_EQ(seen, (std::vector<std::string>{"0 robots 3 alive 3 simulation yes",
                                              "0 robots 0 alive 3 simulation yes"}));
    EXPECT_EQ(liveRobotSensors(), sensorsBefore);
    EXPECT_EQ(core.simulation(), nullptr);
    EXPECT_EQ(core.selectedRobot(), nullptr);
    EXPECT_EQ(core.selectedObstacle(), nullptr);
    EXPECT_FALSE(core.closePending());
    EXPECT_EQ(commands(), (std::vector<std::string>{"clearScene", "removeAllRobots", "clearSceneManagers"}));
    // The watcher is a local and dies before the fixture's controller, which must not keep a
    // pointer to it.
    core.removeListener(&watcher);
}

TEST_F(ControllerCoreTest, RemovalEventsArriveThroughTheEventLoop) {
    const std::size_t sensorsBefore = liveRobotSensors();
    std::vector<Robot*> robots = newWithRobots(2);
    core.removeRobot(*robots[0]);
    core.closeSimulation();
    // Reset after the close, which refreshes once by itself, so that only the refreshes of the two
    // events are counted.
    listener.refreshes = 0;
    render.runFrame();
    // One frame carries out both requests: the removed robot leaves one event and the close
    // another.
    ASSERT_EQ(core.removalEvents().pendingCount(), 2u);
    ASSERT_NE(wxAppConsole::GetInstance(), nullptr);
    // The toolkit's own delivery stands in here for the handlePending call of the other tests.
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(core.removalEvents().pendingCount(), 0u);
    EXPECT_EQ(listener.refreshes, 2);
    EXPECT_EQ(liveRobotSensors(), sensorsBefore);
    EXPECT_EQ(core.simulation(), nullptr);
}

TEST_F(ControllerCoreTest, DestroyingTheControllerDeletesRobotsWhoseEventsNeverCame) {
    const std::size_t sensorsBefore = liveRobotSensors();
    {
        Journal ownJournal;
        QueueRenderSide side(ownJournal);
        // Declared after its render side and journal, so at the end of the block the controller is
        // destroyed first, while both still exist.
        ControllerCore controller(side);
        side.setController(&controller);
        ASSERT_TRUE(controller.newSimulation(std::make_unique<WorldSettings>()));
        std::vector<Robot*> robots = {controller.addRobot(), controller.addRobot(), controller.addRobot()};
        // Splits the robots into two kinds: two still belong to the simulation, and the third,
        // once the frame has run, is held only by its event. The destructor has to delete both
        // kinds.
        controller.removeRobot(*robots[2]);
        side.runFrame();  // one robot waits in its event
        EXPECT_EQ(liveRobotSensors(), sensorsBefore + 3);
    }
    EXPECT_EQ(liveRobotSensors(), sensorsBefore);
}

// --- New and Open ---------------------------------------------------------

TEST_F(ControllerCoreTest, OpenMakesSensorsThenBuildsAndLoadsProgramsInFileOrder) {
    // Three robots with programs, written to a real project file.
    const std::string image = folder.write("spin.emu", programs::spinsForever());
    const std::string path = folder.path() + "/three.vandu";
    {
        Simulation written(std::make_unique<WorldSettings>());
        Robot::setSensorAttacher(nullptr);
        for (const char* name : {"first", "second", "third"}) {
            Robot& robot = written.addRobot();
            robot.settings().name = name;
            robot.settings().programBinary = image;
            robot.settings().setSensorName(1, "");
        }
        Obstacle box;
        box.type = "box";
        written.addObstacle(box);
        ASSERT_TRUE(saveSimulation(written, path));
    }
    // Each attach notes which robots have their program loaded by then.
    JournalAttacher noting(journal, [&] {
        // One character for each robot, "L" when its program is loaded and "-" when not. Loading
        // robot by robot would make a later attach read "L--"; the "---" expected at all three
        // shows that every sensor came before the first program.
        std::string loaded;
        for (Robot* robot : core.robots())
            loaded += robot->emulator().state() == EmulatorState::ProgramLoaded ? "L" : "-";
        return loaded;
    });
    Robot::setSensorAttacher(&noting);
    // Starts the record just before the open, so the expected list holds what opening does and
    // nothing from the preparation.
    journal.clear();

    ASSERT_TRUE(core.openSimulation(path));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(core.state(), ControllerState::Ready);
    // The sensors are made in one go before frames run (no wait for a frame
    // per robot), then the programs are loaded. The obstacles are built
    // before the robots, in vandu-sim's order.
    EXPECT_EQ(commands(), (std::vector<std::string>{"createView", "showSimulationScene", "attach 1 ---",
                                                    "attach 1 ---", "attach 1 ---", "buildObstacles",
                                                    "buildRobots"}));
    const std::vector<Robot*> robots = core.robots();
    ASSERT_EQ(robots.size(), 3u);
    EXPECT_EQ(robots[0]->settings().name, "first");
    EXPECT_EQ(robots[2]->settings().name, "third");
    for (Robot* robot : robots) EXPECT_EQ(robot->emulator().state(), EmulatorState::ProgramLoaded);
    EXPECT_EQ(core.obstacles().size(), 1u);
}

TEST_F(ControllerCoreTest, OpeningAnInvalidFileChangesNothing) {
    std::vector<Robot*> robots = newWithRobots(1);
    // The address is kept so that the check below proves that the same simulation is still open,
    // not an equal one.
    Simulation* open = core.simulation();
    const std::string path = folder.path() + "/broken.vandu";
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // Neither element is closed, so the file is not well-formed and cannot be read.
    std::fputs("<simulation><robot>", file);
    std::fclose(file);

    EXPECT_FALSE(core.openSimulation(path));
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_EQ(messages.captions.front(), "Message");
    EXPECT_EQ(core.simulation(), open);
    EXPECT_EQ(core.robots(), robots);
    EXPECT_EQ(core.state(), ControllerState::Ready);
    // A bad file must be found out before the open simulation is touched: no command has reached
    // the render side and no listener was told.
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(listener.refreshes, 0);
}

TEST_F(ControllerCoreTest, TheRenderWindowIsMadeOnce) {
    ASSERT_TRUE(core.newSimulation(std::make_unique<WorldSettings>()));
    EXPECT_FALSE(core.renderWindowPending());
    core.closeSimulation();
    render.runFrame();
    core.removalEvents().handlePending();
    ASSERT_TRUE(core.newSimulation(std::make_unique<WorldSettings>()));
    // The view outlives the close and is used again by the second simulation, while its scene is
    // shown and the engine's configuration saved each time.
    EXPECT_EQ(journal.count("createView"), 1);
    EXPECT_EQ(journal.count("showSimulationScene"), 2);
    EXPECT_EQ(journal.count("saveEngineConfiguration"), 2);
    EXPECT_EQ(core.state(), ControllerState::Ready);
}

TEST_F(ControllerCoreTest, SavingWhereNoFileCanBeWrittenTellsTheUser) {
    newWithRobots(2);
    const std::string good = folder.path() + "/good.vandu";
    // A good save comes first, so the test can show afterwards that the failed one left that file
    // readable with both robots.
    EXPECT_TRUE(core.saveSimulation(good));
    EXPECT_TRUE(messages.texts.empty());
    // A folder stands where the file should go: the write cannot replace it.
    const std::string blocked = folder.path();
    EXPECT_FALSE(core.saveSimulation(blocked));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.captions[0], "Message");
    EXPECT_NE(messages.texts[0].find("could not be written"), std::string::npos);
    // A sink of its own keeps messages from the reading apart from the one message counted above.
    RecordingSink readBack;
    std::unique_ptr<Simulation> again = readSimulation(good, readBack);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->robots().size(), 2u);
}

// --- close and New with the render loop on its own thread ----------------

TEST_F(ControllerCoreTest, NewBeforeTheCloseFinishedKeepsTheNewSimulation) {
    const std::size_t sensorsBefore = liveRobotSensors();
    // Allowed before the simulation is made, because making it is what starts the loop.
    render.allowLoop(true);
    newWithRobots(3);
    ASSERT_TRUE(render.rendering());

    render.pause(true);  // the close's command waits in the queue
    core.closeSimulation();
    core.closeSimulation();  // already on its way: not queued twice
    // The close cannot go on while the loop is paused, and this thread will be inside
    // newSimulation by then, so another thread has to resume the loop.
    std::thread resume([&] {
        std::this_thread::sleep_for(30ms);
        render.pause(false);
    });
    ASSERT_TRUE(core.closePending());
    ASSERT_TRUE(core.newSimulation(std::make_unique<WorldSettings>()));
    resume.join();
    Simulation* fresh = core.simulation();
    ASSERT_NE(fresh, nullptr);
    Robot* added = core.addRobot();
    ASSERT_NE(added, nullptr);

    // Whatever the event loop still delivers, the new simulation stays.
    ASSERT_TRUE(waitUntil([&] { return render.queued() == 0; }));
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    core.removalEvents().handlePending();
    EXPECT_EQ(core.simulation(), fresh);
    EXPECT_EQ(core.robots(), std::vector<Robot*>{added});
    EXPECT_EQ(core.state(), ControllerState::Ready);
    // The three old robots are gone and only the new one is alive, hence the baseline plus 1.
    EXPECT_EQ(liveRobotSensors(), sensorsBefore + 1);
    // newWithRobots cleared the journal, so the scene found here is the second simulation's. The
    // old robots must be out before it is shown.
    EXPECT_LT(journal.indexOf("removeAllRobots"), journal.indexOf("showSimulationScene"));
    // Two close requests were made, but only the first sent a command.
    EXPECT_EQ(journal.count("clearScene"), 1);

    // When this returns the loop has ended, so no render thread uses the fixture's members while
    // they are destroyed.
    core.requestRenderStop();
    EXPECT_FALSE(render.rendering());
}

TEST_F(ControllerCoreTest, RobotsComeAndGoWhileTheLoopRuns) {
    const std::size_t sensorsBefore = liveRobotSensors();
    render.allowLoop(true);
    newWithRobots(0);
    for (int round = 0; round < 20; ++round) {
        Robot* robot = core.addRobot();
        ASSERT_NE(robot, nullptr);
        // The robot is selected so that its removal, on the render thread, changes the selection
        // as well as the list.
        core.setSelectedRobot(robot);
        if (round % 2 == 0) core.removeRobot(*robot);
        // The GUI thread reads the list while the render thread may change it.
        for (Robot* each : core.robots()) EXPECT_FALSE(each->id().empty());
        (void)core.selectedRobot();
        // Robots are deleted only here, on the thread that walks the list above, so the pointers
        // read in that walk stay valid through it.
        core.removalEvents().handlePending();
    }
    // Removals still queued produce events later, so the events are handled within the condition
    // at every try. Of 20 rounds the 10 even ones remove their robot, which leaves 10.
    ASSERT_TRUE(waitUntil([&] {
        core.removalEvents().handlePending();
        return core.robots().size() == 10u;
    }));
    core.closeSimulation();
    // New follows the close at once, with no frame or event handled by the test. The pending close
    // has to be finished inside this call, as the empty list and the sensor count show.
    ASSERT_TRUE(core.newSimulation(std::make_unique<WorldSettings>()));
    EXPECT_TRUE(core.robots().empty());
    EXPECT_EQ(liveRobotSensors(), sensorsBefore);
    core.requestRenderStop();
}

TEST_F(ControllerCoreTest, SavingWhileFramesPlaceObstaclesWritesWhatWasPlaced) {
    render.allowLoop(true);
    newWithRobots(2);
    Obstacle templ;
    templ.type = "box";
    const std::string path = folder.path() + "/busy.vandu";
    // Frames place the obstacles while the file is written again and again.
    for (int round = 0; round < 20; ++round) {
        // Every selection places one obstacle, so 20 rounds must end in 20 obstacles in the file.
        core.setSelectedObstacle(&templ);
        EXPECT_TRUE(core.saveSimulation(path));
    }
    ASSERT_TRUE(waitUntil([&] { return render.queued() == 0; }));
    // With the queue empty every obstacle has its position, so this last save is the one whose
    // content can be predicted; the saves in the loop need only succeed.
    ASSERT_TRUE(core.saveSimulation(path));
    core.requestRenderStop();

    RecordingSink readBack;
    std::unique_ptr<Simulation> saved = readSimulation(path, readBack);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->robots().size(), 2u);
    const std::vector<Obstacle*> obstacles = saved->obstacles();
    ASSERT_EQ(obstacles.size(), 20u);
    for (const Obstacle* obstacle : obstacles) {
        // A new obstacle starts at 0 and is moved to the marker by the render side. Equal values
        // show that the file holds the placed position and not the initial one; the height is not
        // compared.
        EXPECT_EQ(obstacle->position.x, render.markerPosition.x);
        EXPECT_EQ(obstacle->position.z, render.markerPosition.z);
    }
}

TEST_F(ControllerCoreTest, CloseWithoutARenderLoopFinishesAtOnce) {
    const std::size_t sensorsBefore = liveRobotSensors();
    // With frames neither run by hand nor by a loop, nothing will ever carry out a queued command.
    render.setManualFrames(false);
    newWithRobots(2);
    ASSERT_FALSE(render.rendering());
    core.closeSimulation();
    // The command waits for a loop that does not run; the robots do not.
    EXPECT_FALSE(core.closePending());
    // No frame and no event was needed: the call itself dropped the simulation and deleted both
    // robots, since waiting for the render side would never end.
    EXPECT_EQ(core.simulation(), nullptr);
    EXPECT_EQ(liveRobotSensors(), sensorsBefore);
}

}  // namespace
}  // namespace vandu
