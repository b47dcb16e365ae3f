/*
 * Saves simulations to project files, reads them back and checks what survives, how the XML looks,
 * how paths are written and found, and what a failed save leaves on disk. A path inside the
 * project's folder is written relative to it and resolved against the folder the file is read
 * from, so a copied folder names its own files. Robots get new ids on reading, while obstacles
 * keep theirs. Several tests change state of the whole process, such as the working folder, file
 * size limit and signal handler, and restore it before they end.
 */
#include "base/ConfigStore.h"
#include "base/MediaPaths.h"
#include "model/ProjectDocument.h"
#include "model/ProjectPaths.h"
#include "model/Simulation.h"
#include "model/SimulationFile.h"
#include "tests/app/TempFolder.h"
#include "tests/model/RecordingSink.h"

#include <gtest/gtest.h>

#include <wx/xml/xml.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace vandu {
namespace {

using testing::RecordingSink;
using testing::TempFolder;

// Gives each test its own folder for project files and configuration, and a sink that collects the
// messages readSimulation reports.
class ProjectFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigStore::setLocation(folder.file("VANDU.conf"));
        setMediaFolder(folder.path() + "/media");
    }
    void TearDown() override { ConfigStore::setLocation(std::string()); }

    TempFolder folder;
    RecordingSink messages;
};

// Every field the project file carries.
void expectSameCarriedFields(const RobotSettings& read, const RobotSettings& saved) {
    EXPECT_EQ(read.name, saved.name);
    EXPECT_EQ(read.programBinary, saved.programBinary);
    EXPECT_EQ(read.position, saved.position);
    EXPECT_EQ(read.programSources, saved.programSources);
    EXPECT_EQ(read.sensorNames, saved.sensorNames);
    EXPECT_EQ(read.mesh, saved.mesh);
    EXPECT_EQ(read.mass, saved.mass);
    EXPECT_EQ(read.spring, saved.spring);
    EXPECT_EQ(read.damping, saved.damping);
    EXPECT_EQ(read.step, saved.step);
    EXPECT_EQ(read.colour, saved.colour);
    // The accessors return pointers, so they are dereferenced to compare the records and not their
    // addresses.
    for (int i = 0; i < RobotSettings::kWheelCount; ++i) EXPECT_EQ(*read.wheel(i), *saved.wheel(i)) << i;
    for (int i = 0; i < RobotSettings::kMotorCount; ++i) EXPECT_EQ(*read.motor(i), *saved.motor(i)) << i;
    // Not carried: it is the default again.
    EXPECT_EQ(read.centreOfGravity, RobotSettings::kDefaultCentreOfGravity);
}

TEST_F(ProjectFileTest, ASimulationReadsBackAsSaved) {
    auto world = std::make_unique<WorldSettings>();
    world->terrain = "/data/terrain 2.cfg";
    // The numbers in this test have at most six significant digits, the precision of the file, so
    // exact comparison after reading is right.
    world->gravity = {0.5f, -3.25f, 1e-3f};
    Simulation saved(std::move(world));

    // The references are used after further robots have been added; adding must not move the
    // earlier ones.
    Robot& first = saved.addRobot();
    Robot& second = saved.addRobot();
    saved.addRobot();  // all defaults
    RobotSettings& a = first.settings();
    // These characters have a meaning in XML and must be escaped on writing and restored on
    // reading.
    a.name = "Rover <one> & \"two\"";
    a.programBinary = "/home/u/Rover.emu";
    // Two sources here, one for the second robot and none for the third cover the list lengths.
    a.programSources = {"/home/u/Rover.java", "/home/u/Util.java"};
    a.position = {12.5f, 0.75f, -3};
    a.mesh = "Tank.mesh";
    a.mass = 0.35f;
    a.spring = 0.02f;
    a.damping = 0.3f;
    a.step = 0.005f;
    a.colour = {0.1f, 0.2f, 0.3f, 1};
    // Edited although the file does not carry it: the comparison expects the default after
    // reading.
    a.centreOfGravity = {0, -1, 0};
    a.setSensorName(0, "Light Sensor");
    // An empty name means no sensor, and must not come back as the default "Compass Sensor".
    a.setSensorName(1, "");
    a.wheel(1)->engineid = 1;
    a.wheel(1)->mesh = "Fat.mesh";
    a.wheel(1)->position = {7, -2, -6.25f};
    a.wheel(3)->friction = 55.5f;
    a.wheel(3)->break_ = 0.002f;
    a.wheel(3)->bouncyness = 0.125f;
    a.motor(0)->maxtorque = 0.8f;
    a.motor(1)->redline = 12;
    second.settings().programSources = {"/only/One.java"};

    Obstacle crate;
    crate.type = "box";
    crate.mesh = "Crate.mesh";
    crate.mass = 5;
    crate.position = {1, 2, 3};
    // Set here so that the empty label expected after reading shows it is not carried.
    crate.label = "Crate";
    saved.addObstacle(crate);
    Obstacle ball;
    ball.type = "sphere";
    ball.mesh = "Ball.mesh";
    ball.mass = 0.5f;
    saved.addObstacle(ball);

    const std::string path = folder.file("rovers.vandu");
    ASSERT_TRUE(saveSimulation(saved, path));
    const std::unique_ptr<Simulation> read = readSimulation(path, messages);
    ASSERT_NE(read, nullptr);
    // A good file is read without any message to the user.
    EXPECT_TRUE(messages.texts.empty());

    EXPECT_EQ(read->world().terrain, "/data/terrain 2.cfg");
    EXPECT_EQ(read->world().gravity, (Vector3f{0.5f, -3.25f, 1e-3f}));
    const auto savedRobots = saved.robots();
    const auto readRobots = read->robots();
    ASSERT_EQ(readRobots.size(), 3u);
    for (std::size_t i = 0; i < readRobots.size(); ++i) {
        SCOPED_TRACE(i);
        expectSameCarriedFields(readRobots[i]->settings(), savedRobots[i]->settings());
        EXPECT_EQ(readRobots[i]->sensor(0), nullptr);  // made when the simulation opens
    }
    const auto savedObstacles = saved.obstacles();
    const auto readObstacles = read->obstacles();
    ASSERT_EQ(readObstacles.size(), 2u);
    for (std::size_t i = 0; i < readObstacles.size(); ++i) {
        // Obstacle ids come back from the file unchanged.
        EXPECT_EQ(readObstacles[i]->id, savedObstacles[i]->id);
        EXPECT_EQ(readObstacles[i]->type, savedObstacles[i]->type);
        EXPECT_EQ(readObstacles[i]->mesh, savedObstacles[i]->mesh);
        EXPECT_EQ(readObstacles[i]->mass, savedObstacles[i]->mass);
        EXPECT_EQ(readObstacles[i]->position, savedObstacles[i]->position);
        EXPECT_EQ(readObstacles[i]->label, "");
    }
}

TEST_F(ProjectFileTest, TheDocumentHasTheFileFormatsShape) {
    Simulation simulation(std::make_unique<WorldSettings>());
    simulation.addRobot();
    Obstacle crate;
    crate.type = "box";
    crate.mesh = "Crate.mesh";
    crate.mass = 5;
    simulation.addObstacle(crate);
    const std::string path = folder.file("shape.vandu");
    ASSERT_TRUE(saveSimulation(simulation, path));
    const std::string text = testing::readFile(path);

    // Searching backwards from offset 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text.substr(0, 60);
    EXPECT_NE(text.find("<vandusimulation xmlns=\"http://vandu.example.org/vandu\" "
                        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                        "xsi:schemaLocation=\"http://vandu.example.org/vandu file:./vandu-simulation.xsd\">"),
              std::string::npos);
    // Elements in the written order, numbers as "%g" would write them.
    const char* inOrder[] = {
        "<uistate>", "<selectedrobot>000</selectedrobot>", "<world>",
        "<mesh type=\"extern\">", "<gravity>", "<x>0</x>", "<y>-9.80665</y>", "<z>0</z>", "<robots>",
        "<robot>", "<name>Robot: ", "<mesh type=\"builtin\">Robot.mesh</mesh>", "<mass>0.1</mass>",
        "<position>", "<colour>", "<r>1</r>", "<g>1</g>", "<b>0</b>", "<spring>0.01</spring>", "<damping>0.1</damping>", "<step>0.01</step>",
        "<programbinary>", "<file type=\"extern\"/>", "<programsource/>", "<wheels>", "<wheel>",
        "<engineid>0</engineid>", "<mesh type=\"builtin\">Wheel.mesh</mesh>", "<mass>0.01</mass>",
        "<power>1</power>", "<break>0.001</break>", "<bouncyness>0</bouncyness>",
        "<friction>100</friction>", "<fds>1</fds>", "<position>", "<x>6.5</x>", "<y>-2.5</y>",
        "<z>2.5</z>", "<motors>", "<motor>", "<engineid>0</engineid>", "<redline>10</redline>",
        "<brake>1000</brake>", "<mintorque>0.25</mintorque>", "<maxtorque>0.4</maxtorque>",
        "<sensors>", "<sensor number=\"0\">Right Touch Sensor</sensor>",
        "<sensor number=\"1\">Compass Sensor</sensor>", "<sensor number=\"2\">Left Touch Sensor</sensor>",
        "<obstacles>", "<obstacle>", "<name>", "<type>box</type>",
        "<mesh type=\"builtin\">Crate.mesh</mesh>", "<mass>5</mass>", "<position>"};
    // Each piece is looked for after the start of the one before, which checks the order but
    // allows other text between. Repeated pieces such as "<position>" thus have to occur again
    // further on: once for the robot, once for a wheel and once for the obstacle.
    std::size_t at = 0;
    for (const char* piece : inOrder) {
        const std::size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << piece << "\n" << text;
        // One past the start of the match, so the same place cannot satisfy the next piece too.
        at = found + 1;
    }
}

TEST_F(ProjectFileTest, ThreeRobotsGetConsecutiveIdsFromTheClock) {
    Simulation saved(std::make_unique<WorldSettings>());
    for (int i = 0; i < 3; ++i) saved.addRobot();
    const std::string path = folder.file("three.vandu");
    ASSERT_TRUE(saveSimulation(saved, path));
    // The two clock readings enclose the read, so the first robot's id must lie between them.
    const std::int64_t before = Simulation::now();
    const auto read = readSimulation(path, messages);
    const std::int64_t after = Simulation::now();
    ASSERT_NE(read, nullptr);
    const auto robots = read->robots();
    ASSERT_EQ(robots.size(), 3u);
    const std::int64_t t = std::stoll(robots[0]->id());
    EXPECT_GE(t, before);
    EXPECT_LE(t, after);
    // With t taken, the next robots get the next free numbers. At a clock of 1000 the ids would be
    // 1000, 1001 and 1002, even within one second.
    EXPECT_EQ(robots[1]->id(), std::to_string(t + 1));
    EXPECT_EQ(robots[2]->id(), std::to_string(t + 2));
    // The name comes from the file and is not rebuilt from the new id, so a default name still
    // shows the id from before the save.
    EXPECT_EQ(robots[0]->settings().name, saved.robots()[0]->settings().name);
}

TEST_F(ProjectFileTest, AnInvalidFileLeavesNoSimulation) {
    // Three ways to have no document: content that is not XML, a file that does not exist and a
    // path that is a folder. All give the same message.
    for (const std::string& path : {folder.write("junk.vandu", "PK\x03\x04 not xml"), folder.file("missing.vandu"),
                                    folder.path()}) {
        // A new sink for each path, so that exactly one message per failure is proved.
        RecordingSink sink;
        EXPECT_EQ(readSimulation(path, sink), nullptr) << path;
        EXPECT_EQ(sink.texts, std::vector<std::string>{"The Document is not valid."});
        EXPECT_EQ(sink.captions, std::vector<std::string>{"Message"});
    }
}

// A teacher's project folder copied to a student: the copy names the
// copy's files, inside the folder and below it; a file outside the folder
// keeps its absolute path.
TEST_F(ProjectFileTest, AProjectFolderCopiedElsewhereNamesItsOwnFiles) {
    const std::string teacher = folder.path() + "/teacher";
    folder.write("teacher/hills.cfg", "terrain");
    folder.write("teacher/Rover.emu", "image");
    folder.write("teacher/Rover.java", "class Rover {}");
    folder.write("teacher/util/Util.java", "class Util {}");
    const std::string shared = folder.write("shared/Shared.java", "class Shared {}");

    auto world = std::make_unique<WorldSettings>();
    world->terrain = teacher + "/hills.cfg";
    Simulation saved(std::move(world));
    RobotSettings& rover = saved.addRobot().settings();
    // The extra "./" must disappear: the file is expected to hold just Rover.emu.
    rover.programBinary = teacher + "/./Rover.emu";
    rover.programSources = {teacher + "/Rover.java", teacher + "/util/Util.java", shared};
    const std::string project = teacher + "/class.vandu";
    ASSERT_TRUE(saveSimulation(saved, project));
    const std::string text = testing::readFile(project);
    // The angle brackets make the match cover the element's whole text. Without them, "Rover.emu"
    // would also be found at the end of an absolute path.
    for (const std::string& written :
         {std::string(">hills.cfg<"), std::string(">Rover.emu<"), std::string(">Rover.java<"),
          std::string(">util/Util.java<"), ">" + shared + "<"})
        EXPECT_NE(text.find(written), std::string::npos) << written << " in\n" << text;
    EXPECT_EQ(text.find(teacher), std::string::npos) << "no path into the teacher's folder";

    const std::string student = folder.path() + "/student";
    // The teacher's folder stays where it is, so a path that still led there would find a file and
    // go unnoticed, were the full paths not compared below.
    std::filesystem::copy(teacher, student, std::filesystem::copy_options::recursive);
    const std::unique_ptr<Simulation> read = readSimulation(student + "/class.vandu", messages);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(read->world().terrain, student + "/hills.cfg");
    const RobotSettings& copied = read->robots().at(0)->settings();
    EXPECT_EQ(copied.programBinary, student + "/Rover.emu");
    EXPECT_EQ(copied.programSources,
              (std::vector<std::string>{student + "/Rover.java", student + "/util/Util.java", shared}));

    // Saved again by the student, the copy stays a folder that can be handed on.
    ASSERT_TRUE(saveSimulation(*read, student + "/class.vandu"));
    // Paths were made absolute on reading and relative again on writing, so the same text must
    // result.
    EXPECT_EQ(testing::readFile(student + "/class.vandu"), text);
}

// How a path read from a project file is found: against the project's
// folder, or against the working folder for a file written before paths
// were written relative, when only there such a file exists.
TEST_F(ProjectFileTest, RelativePathsAreFoundInTheProjectsFolderFirst) {
    const std::string project = folder.path() + "/project";
    folder.write("project/Here.emu", "image");
    folder.write("project/Both.emu", "image");
    const std::string working = folder.path() + "/working";
    folder.write("working/Both.emu", "image");
    folder.write("working/Old.emu", "image");
    // The working folder belongs to the whole process; it is kept here and put back after the
    // lookups.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(working);
    // Both.emu exists in each folder and the project's wins. Old.emu exists only in the working
    // folder and is found there. Nowhere.emu is in neither and is placed in the project's folder.
    // The folder "sub" does not exist, so "sub/.." has to be removed from the text of the path.
    const struct {
        const char* path;
        std::string found;
    } cases[] = {
        {"", ""},
        {"/abs/Program.emu", "/abs/Program.emu"},
        {"Here.emu", project + "/Here.emu"},
        {"Both.emu", project + "/Both.emu"},
        {"Old.emu", working + "/Old.emu"},
        {"Nowhere.emu", project + "/Nowhere.emu"},
        {"sub/../Here.emu", project + "/Here.emu"},
    };
    for (const auto& c : cases) EXPECT_EQ(resolveProjectPath(c.path, project), c.found) << c.path;
    std::filesystem::current_path(before);

    // Only paths below the folder are shortened. "/projectile" begins with the same letters as
    // "/project" but is another folder, so whole path parts must be compared. The project's folder
    // itself keeps its absolute path, and ".." is resolved before the comparison.
    const struct {
        std::string path;
        std::string written;
    } written[] = {
        {"", ""},
        {project + "/Here.emu", "Here.emu"},
        {project + "/a/b/C.java", "a/b/C.java"},
        {project + "/../project/Here.emu", "Here.emu"},
        {folder.path() + "/projectile/X.emu", folder.path() + "/projectile/X.emu"},
        {folder.path() + "/Up.emu", folder.path() + "/Up.emu"},
        {project, project},
    };
    for (const auto& c : written) EXPECT_EQ(projectRelativePath(c.path, project), c.written) << c.path;
}

TEST_F(ProjectFileTest, SavingOverAFileReplacesIt) {
    const std::string path = folder.write("replace.vandu", "old content that is longer than nothing");
    // Owner may read and write, the group may read, others nothing. The replaced file must keep
    // this mode rather than take that of a newly created file.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    Simulation simulation(std::make_unique<WorldSettings>());
    ASSERT_TRUE(saveSimulation(simulation, path));
    EXPECT_NE(testing::readFile(path).find("<vandusimulation"), std::string::npos);
    // The mask leaves only the permission bits to compare.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    // Apart from the project only the configuration file may be here, so a helper file from saving
    // would show up.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "replace.vandu" || name == "VANDU.conf") << "left behind: " << name;
    }
}

// Counts the entries of a folder.
std::size_t entries(const std::string& folder) {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator{}));
}

TEST_F(ProjectFileTest, AFailedSaveReportsItAndKeepsTheOldFile) {
    const std::string projects = folder.path() + "/projects";
    std::filesystem::create_directories(projects);
    const std::string path = projects + "/keep.vandu";
    Simulation simulation(std::make_unique<WorldSettings>());
    // Twenty robots, each with four wheels and two motors, make the document larger than the 4096
    // bytes allowed below. An empty simulation might fit and the save would succeed.
    for (int i = 0; i < 20; ++i) simulation.addRobot();

    // A file size limit makes the write fail half way, even for root.
    const std::string old = "<vandusimulation><robots/></vandusimulation>";
    // The stream is a temporary and closes at the end of the statement, so the old content is on
    // disk before the limit applies.
    std::ofstream(path) << old;
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the limit raises this signal, which by default ends the process. Ignored, it
    // turns into an ordinary write error that saveSimulation can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be set again
    // without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is stored and checked after the limit and handler are back, so that test output
    // is not caught by the limit.
    const bool written = saveSimulation(simulation, path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    // The old content must be whole, not cut off or mixed with the half-written document.
    EXPECT_EQ(testing::readFile(path), old);
    EXPECT_EQ(entries(projects), 1u) << "no temporary file is left behind";

    // A folder that cannot be written to.
    EXPECT_FALSE(saveSimulation(simulation, folder.path() + "/no such folder/x.vandu"));
    // Root may write in spite of the permission bits, so this part would prove nothing for it.
    if (geteuid() != 0) {
        // Without write permission no file can be created or renamed in the folder, yet the old
        // file in it can still be read.
        std::filesystem::permissions(projects, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(saveSimulation(simulation, path));
        // Given back before the end, since the folder's contents could not be removed without
        // write permission.
        std::filesystem::permissions(projects, std::filesystem::perms::owner_all);
        EXPECT_EQ(testing::readFile(path), old);
    }
}

}  // namespace
}  // namespace vandu
