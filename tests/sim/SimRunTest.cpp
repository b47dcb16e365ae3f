// vandu-sim end to end: real project files, real program images from the
// examples, the real media folder; the program runs as its own process.
#include <expat.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kSim = VANDU_SIM_PATH;
const std::string kMedia = VANDU_MEDIA_DIR;
const std::string kExamples = VANDU_EXAMPLES_DIR;
const std::string kTestPrograms = VANDU_TEST_PROGRAMS_DIR;

// A file that can't be opened gives an empty string, the same as an empty file, so callers that
// need the file must also check its content.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Robot {
    std::string name;
    std::string program;  // example name, or a path when it holds a '/'
    double x, z;
    std::vector<std::string> sensors = {};  // plug-in names of ports 0..2; none: the defaults
};

struct Box {
    double x, y, z, mass;
};

// A project file as the program writes them, with only the parts these
// tests need (the reader gives the rest their defaults).
std::string projectText(const std::vector<Robot>& robots, const std::vector<Box>& boxes) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vandusimulation>\n"
        << "<world><mesh type=\"extern\">" << kMedia << "/config/terrain.cfg</mesh>"
        << "<gravity><x>0</x><y>-9.80665</y><z>0</z></gravity></world>\n<robots>\n";
    for (const Robot& robot : robots) {
        const std::string image =
            robot.program.find('/') != std::string::npos ? robot.program : kExamples + "/" + robot.program + ".emu";
        xml << "<robot><name>" << robot.name << "</name><position><x>" << robot.x << "</x><y>5</y><z>" << robot.z
            << "</z></position><programbinary><file type=\"extern\">" << image
            << "</file></programbinary>";
        if (!robot.sensors.empty()) {
            xml << "<sensors>";
            for (std::size_t port = 0; port < robot.sensors.size(); ++port)
                xml << "<sensor number=\"" << port << "\">" << robot.sensors[port] << "</sensor>";
            xml << "</sensors>";
        }
        xml << "</robot>\n";
    }
    xml << "</robots>\n<obstacles>\n";
    int n = 0;
    for (const Box& box : boxes) {
        xml << "<obstacle><name>" << ++n << "</name><type>box</type><mesh type=\"builtin\">box.mesh</mesh><mass>"
            << box.mass << "</mass><position><x>" << box.x << "</x><y>" << box.y << "</y><z>" << box.z
            << "</z></position></obstacle>\n";
    }
    xml << "</obstacles>\n</vandusimulation>\n";
    return xml.str();
}

struct Result {
    // Stays -1 unless the command exited normally, so it can't be mistaken for an exit code.
    int status = -1;
    std::string out;
    std::string err;
};

class SimRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time in separate folders.
        // Removing the folder first clears what an earlier process with the same id may have left.
        folder = fs::temp_directory_path() /
                 ("vandu-sim-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // Googletest calls this after a failed ASSERT too, so a test may return early without cleaning
    // up.
    void TearDown() override { fs::remove_all(folder); }

    std::string file(const std::string& name) const { return (folder / name).string(); }

    std::string writeProject(const std::string& name, const std::vector<Robot>& robots,
                             const std::vector<Box>& boxes = {}) const {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is handed to the program.
        std::ofstream(file(name)) << projectText(robots, boxes);
        return file(name);
    }

    // Runs the program through the shell and waits for it. The shell splits the arguments at
    // spaces, so several options fit in one string, but paths must not hold spaces or shell
    // characters.
    Result run(const std::string& arguments) const {
        // Each run in a test overwrites these two files, so their text is copied into the Result
        // before returning.
        const std::string out = file("stdout.txt"), err = file("stderr.txt");
        // A fresh configuration: the media folder comes from the option.
        const std::string command = "env XDG_CONFIG_HOME=" + folder.string() + " " + kSim + " " + arguments +
                                    " --media " + kMedia + " >" + out + " 2>" + err;
        Result result;
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512, and WEXITSTATUS turns it back into 2.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = readFile(out);
        result.err = readFile(err);
        return result;
    }

    fs::path folder;
};

// The example world's three robots: the infrared pair and the bumper car,
// with a crate in the car's way.
const std::vector<Robot> kArena = {
    {"Sender", "IrSender", 2880, 2450}, {"Receiver", "IrReceiver", 3120, 2450}, {"Bumper car", "BumperCar", 3000, 2350}};
// The crate has the car's x and lies 70 further along z (2420 against 2350), so driving toward
// larger z meets it.
const std::vector<Box> kCrate = {{3000, 5, 2420, 50}};

struct TraceRow {
    double time;
    std::string robot;
    double x, z;
    double heading;
    int motorA;
    int sensor1;
    std::string lcd;
};

// Keeps eight of the thirteen columns. A missing file gives no rows and no failure here, so
// callers check the row count.
std::vector<TraceRow> readTrace(const std::string& path) {
    std::vector<TraceRow> rows;
    std::istringstream lines(readFile(path));
    std::string line;
    std::getline(lines, line);  // header
    while (std::getline(lines, line)) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ',')) f.push_back(field);
        // getline yields no field after a trailing comma, so a row with an empty display splits
        // into 12 fields; the added empty one makes 13.
        if (line.back() == ',') f.push_back("");
        // A malformed row fails the test but is skipped, so the rows after it are still read.
        if (f.size() != 13) {
            ADD_FAILURE() << "bad trace row: " << line;
            continue;
        }
        rows.push_back({std::stod(f[0]), f[1], std::stod(f[2]), std::stod(f[4]), std::stod(f[5]), std::stoi(f[6]),
                        std::stoi(f[9]), f[12]});
    }
    return rows;
}

std::vector<TraceRow> rowsOf(const std::vector<TraceRow>& rows, const std::string& robot) {
    std::vector<TraceRow> out;
    for (const TraceRow& row : rows)
        if (row.robot == robot) out.push_back(row);
    return out;
}

// The log as well as the trace: a log line that carried a host address or
// a thread's name would differ between two runs.
TEST_F(SimRun, TracesAndLogsAreTheSameOnEveryRunAndWithTheEnginesInSeries) {
    const std::string project = writeProject("arena.vandu", kArena, kCrate);
    const std::string variants[] = {"", "", "--serial"};
    std::vector<std::string> traces, logs;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string trace = file("trace" + std::to_string(i) + ".csv");
        const std::string log = file("log" + std::to_string(i) + ".txt");
        const Result result = run(project + " --seconds 8 --trace " + trace + " --log " + log + " " + variants[i]);
        ASSERT_EQ(result.status, 0) << result.err;
        traces.push_back(readFile(trace));
        logs.push_back(readFile(log));
    }
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(traces[0], traces[2]);
    EXPECT_NE(logs[0].find("Sender: Installing binary "), std::string::npos) << logs[0];
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_EQ(logs[0], logs[2]);
    // One row per robot every 0.1 s from 0 to 8 s, and something happened.
    const std::vector<TraceRow> rows = readTrace(file("trace0.csv"));
    EXPECT_EQ(rows.size(), 3u * 81u);
    // The receiver shows the numbers the sender sent it over infrared, in
    // order (its display is cleared when its program ends after the fifth).
    std::string shown;
    for (const TraceRow& row : rowsOf(rows, "Receiver"))
        if (!row.lcd.empty() && (shown.empty() || shown.back() != row.lcd.back())) shown += row.lcd;
    EXPECT_EQ(shown, "1234");
}

TEST_F(SimRun, TheBumperCarDrivesBumpsAndBacksOff) {
    // Element 2 of the arena is the bumper car, which runs alone here, so consecutive rows are
    // consecutive samples.
    const std::string project = writeProject("bump.vandu", {kArena[2]}, kCrate);
    const std::string trace = file("trace.csv");
    const Result result = run(project + " --seconds 7 --trace " + trace);
    ASSERT_EQ(result.status, 0) << result.err;
    const auto rows = readTrace(trace);
    ASSERT_FALSE(rows.empty());
    std::size_t firstBack = 0;
    while (firstBack < rows.size() && rows[firstBack].motorA != 2) ++firstBack;
    // Must be fatal, since firstBack is used as an index from here on.
    ASSERT_LT(firstBack, rows.size()) << "never reversed";
    // Forward toward the crate first...
    EXPECT_GT(rows[firstBack].z - rows.front().z, 10.0);
    bool bumped = false;
    // The row of the reversal is included, because the press and the reversal can fall within one
    // 0.1 s sample.
    for (std::size_t i = 0; i <= firstBack; ++i) bumped = bumped || rows[i].sensor1 != 0;
    EXPECT_TRUE(bumped) << "reversed without the bumper pressed";
    // ...then back off it, turning.
    ASSERT_LT(firstBack + 10, rows.size());
    // Ten rows later is one simulated second later.
    const TraceRow& later = rows[firstBack + 10];
    EXPECT_LT(later.z, rows[firstBack].z - 1.5);
    // remainder folds the heading into -180 to 180, so 359 counts as a turn of 1 degree and not of
    // 359.
    EXPECT_GT(std::abs(std::remainder(later.heading, 360.0)), 10.0);
}

// The brick has no garbage collector: a program that prints a string
// constant and a number and shows the number, ten times a second, must not
// use memory for it. An hour of simulated time, and it still runs.
TEST_F(SimRun, AStatusLoopRunsAnHourWithoutUsingMemory) {
    const std::string project =
        writeProject("status.vandu", {{"Status", kTestPrograms + "/StatusLoop.emu", 3000, 2350}});
    const std::string log = file("log.txt");
    const Result result = run(project + " --seconds 3600 --log " + log);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Status: "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("program still running"), std::string::npos) << result.out;

    std::istringstream lines(readFile(log));
    std::string line;
    long lastRound = -1;
    std::vector<std::string> memoryReports;
    const std::string status = "Status: status ", used = "Status: memory used since round 10: ";
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.find("UNCAUGHT"), std::string::npos) << line;
        if (const auto at = line.find(status); at != std::string::npos) {
            const long round = std::stol(line.substr(at + status.size()));
            EXPECT_EQ(round, lastRound + 1) << line;
            lastRound = round;
        } else if (const auto at2 = line.find(used); at2 != std::string::npos) {
            memoryReports.push_back(line.substr(at2 + used.size()));
        }
    }
    // Ten rounds a second less the time the rounds themselves take.
    EXPECT_GT(lastRound, 30000);
    // The first report may find the print buffer grown once for its own
    // longer line; from then on not a byte goes.
    ASSERT_GE(memoryReports.size(), 5u);
    EXPECT_LE(std::stoi(memoryReports.front()), 100);
    for (const std::string& report : memoryReports) EXPECT_EQ(report, memoryReports.front());
}

TEST_F(SimRun, UntilEndedStopsWhenEveryProgramHasEnded) {
    const std::string project = writeProject("counter.vandu", {{"Counter", "LcdCounter", 3000, 2350}});
    const std::string log = file("log.txt");
    // The limit of 60 s lies far above the expected end, so a time near 4.2 s shows that the
    // program's end stopped the run.
    const Result result = run(project + " --seconds 60 --until-ended --log " + log);
    ASSERT_EQ(result.status, 0) << result.err;
    // 21 numbers 200 ms apart on the simulated clock.
    double seconds = 0;
    ASSERT_EQ(std::sscanf(result.out.c_str(), "simulated %lf s", &seconds), 1) << result.out;
    // 21 times 0.2 s is 4.2 s; the upper bound leaves 0.2 s for the rest of the program and the
    // stop.
    EXPECT_GE(seconds, 4.2);
    EXPECT_LE(seconds, 4.4);
    EXPECT_NE(result.out.find("Counter: distance "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("program finished"), std::string::npos) << result.out;
    EXPECT_NE(readFile(log).find(" Counter: Counted to 20"), std::string::npos);
}

TEST_F(SimRun, ProblemsGiveTheirMessagesAndStatus) {
    std::ofstream(file("broken.vandu")) << "this is no XML";
    std::ofstream(file("other.xml")) << "<?xml version=\"1.0\"?><html><body><robots/></body></html>";
    const std::string missingImage = writeProject("missing.vandu", {{"Lost", folder.string() + "/none.emu", 3000, 2350}});
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    } cases[] = {
        {file("broken.vandu"), 2, "The Document is not valid."},
        {file("other.xml"), 2, "The Document is not valid."},
        {missingImage, 2, "the program image of robot Lost did not load"},
        {"", 64, "no project file given"},
        {missingImage + " --seconds -3", 64, "--seconds needs a positive number"},
        {missingImage + " --frobnicate", 64, "unknown option --frobnicate"},
        {missingImage + " --brick-rate 0", 64, "--brick-rate needs a whole number"},
    };
    for (const Case& c : cases) {
        const Result result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments << "\n" << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.arguments << "\n" << result.err;
        EXPECT_EQ(result.out, "") << c.arguments;
    }
}

TEST_F(SimRun, AskingForHelpPrintsTheUsageAndRunsNothing) {
    const std::string project = writeProject("counter.vandu", {{"Counter", "LcdCounter", 3000, 2350}});
    for (const std::string& arguments : {std::string("--help"), std::string("-h"), project + " --help"}) {
        const Result result = run(arguments);
        EXPECT_EQ(result.status, 0) << arguments;
        EXPECT_EQ(result.out.rfind("usage: vandu-sim", 0), 0u) << arguments << "\n" << result.out;
        EXPECT_EQ(result.out.find("Counter: distance"), std::string::npos) << arguments;
        EXPECT_EQ(result.err, "") << arguments;
    }
}

// A run's standard error holds the program's own lines, not the physics
// library's greeting.
TEST_F(SimRun, StandardErrorCarriesNoLibraryBanner) {
    const std::string project = writeProject("counter.vandu", {{"Counter", "LcdCounter", 3000, 2350}});
    const Result result = run(project + " --seconds 1");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err.find("ODE"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("World Message"), std::string::npos) << result.err;
}

// Counts the elements of the SVG by name and class; false when the file
// is not well-formed XML.
struct SvgCounts {
    std::map<std::string, int> elements;
    std::map<std::string, int> classes;
};

// The counts are filled while parsing, so after a false return they may cover only part of the
// text.
bool parseSvg(const std::string& text, SvgCounts& counts) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &counts);
    // Expat takes a plain function pointer, so the lambda captures nothing and reaches the counts
    // through the user data set above.
    XML_SetStartElementHandler(parser, [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto& c = *static_cast<SvgCounts*>(data);
        ++c.elements[name];
        // Attributes come as name, value, name, value and end with a null, hence the step of 2. A
        // class value is counted whole, so "a b" is one class.
        for (int i = 0; attributes[i] != nullptr; i += 2)
            if (std::string(attributes[i]) == "class") ++c.classes[attributes[i + 1]];
    });
    // The final 1 marks this as the last piece of input, so unclosed elements and empty text are
    // errors, and a map that was never written fails too.
    const bool ok = XML_Parse(parser, text.data(), int(text.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

TEST_F(SimRun, TheMapIsAnSvgWithOnePathPerRobot) {
    const std::string project = writeProject("arena.vandu", kArena, kCrate);
    const std::string map = file("map.svg");
    const Result result = run(project + " --seconds 3 --map " + map);
    ASSERT_EQ(result.status, 0) << result.err;
    SvgCounts counts;
    ASSERT_TRUE(parseSvg(readFile(map), counts));
    // Looking up a name that never occurred gives 0, so a missing element fails as a wrong count.
    EXPECT_EQ(counts.elements["svg"], 1);
    EXPECT_EQ(counts.classes["robot-path"], 3);
    EXPECT_EQ(counts.classes["robot-outline"], 3);
    EXPECT_EQ(counts.classes["obstacle"], 1) << "the crate's outline";
    EXPECT_EQ(counts.classes["maze"], 1);
    EXPECT_GT(counts.elements["rect"], 100) << "the terrain's shading";
}

// The time of the first log line of the robot that ends with `text`, or -1.
double loggedAt(const std::string& log, const std::string& robot, const std::string& text) {
    std::istringstream lines(log);
    std::string line;
    const std::string marker = " " + robot + ": ";
    while (std::getline(lines, line)) {
        const std::size_t at = line.find(marker);
        if (at == std::string::npos) continue;
        if (line.compare(at + marker.size(), std::string::npos, text) == 0) return std::stod(line.substr(0, at));
    }
    return -1;
}

// The trace row of the robot nearest to a time.
TraceRow rowAt(const std::vector<TraceRow>& rows, double time) {
    TraceRow best = rows.front();
    for (const TraceRow& row : rows)
        if (std::abs(row.time - time) < std::abs(best.time - time)) best = row;
    return best;
}

// A rotation sensor on input 2 counts in the mode the program set, and
// setPreviousValue rebases the count: two legs of the same count drive the
// same distance.
TEST_F(SimRun, TwoLegsOfTheSameRotationCountDriveTheSameDistance) {
    const std::string project = writeProject(
        "legs.vandu", {{"Counter", kTestPrograms + "/RotationLegs.emu", 3000, 2350,
                        {"Right Touch Sensor", "Rotation Sensor", "Left Touch Sensor"}}});
    const std::string trace = file("trace.csv"), log = file("log.txt");
    const Result result = run(project + " --seconds 20 --until-ended --trace " + trace + " --log " + log);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string lines = readFile(log);
    EXPECT_NE(result.out.find("program finished"), std::string::npos) << result.out << lines;
    const double start1 = loggedAt(lines, "Counter", "leg 1 start");
    const double start2 = loggedAt(lines, "Counter", "leg 2 start");
    ASSERT_GT(start1, 0) << lines;
    ASSERT_GT(start2, start1) << lines;
    const std::vector<TraceRow> rows = readTrace(trace);
    ASSERT_FALSE(rows.empty());
    // Each leg from its start to the next leg's start (the robot has
    // stopped by then), the second to the end of the run.
    auto distance = [](const TraceRow& a, const TraceRow& b) { return std::hypot(b.x - a.x, b.z - a.z); };
    const double leg1 = distance(rowAt(rows, start1), rowAt(rows, start2));
    const double leg2 = distance(rowAt(rows, start2), rows.back());
    EXPECT_GT(leg1, 5.0) << "four turns of a wheel";
    EXPECT_NEAR(leg2, leg1, 0.1 * leg1) << lines;
}

// A touch sensor in pulse mode counts the bumps: the program sees three
// presses through the boolean value, and the brick has counted three.
TEST_F(SimRun, TheBrickCountsThreeBumpsAsThreePresses) {
    const std::string project = writeProject(
        "bumps.vandu", {{"Bumper", kTestPrograms + "/PressCounter.emu", 3000, 2350}}, {{3000, 5, 2380, 50}});
    const std::string log = file("log.txt");
    const Result result = run(project + " --seconds 40 --until-ended --log " + log);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string lines = readFile(log);
    EXPECT_GT(loggedAt(lines, "Bumper", "bump 3"), 0) << lines;
    EXPECT_GT(loggedAt(lines, "Bumper", "pulses 3"), 0) << lines;
}

}  // namespace
