/*
 * Feeds project documents to the reader and checks the messages it shows, its return value and the
 * settings it fills in. Most cases sit in the table of readerCases(), which one test runs through
 * readProjectText() with a fresh sink and fresh contents for each row. The expected pattern is
 * that a document refused as a whole gives one message and false, while a bad part inside a valid
 * one is reported or skipped and reading goes on. Separate tests cover contents kept after a
 * failure, the numbering of robots, and readProjectFile() on paths that hold no usable file.
 */
#include "model/ProjectDocument.h"
#include "model/XmlDocumentLoader.h"
#include "tests/model/RecordingSink.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

#include <stdlib.h>
#include <sys/stat.h>

namespace vandu {
namespace {

using testing::RecordingSink;

// --- The reader's messages and recovery, one document per case. ---------

struct ReaderCase {
    // Shown with a failure through SCOPED_TRACE, so it has to tell the rows apart.
    const char* title;
    std::string document;
    // The exact texts in the order they are shown; an extra, missing or swapped message fails the
    // case. If the first is the "not valid" text, the read is expected to return false.
    std::vector<std::string> messages;
    // May be null. It runs only after a successful read, so rows that expect a refusal leave it
    // out.
    std::function<void(const ProjectContents&)> check;
};

std::string robotWith(const std::string& inner) {
    return "<vandusimulation><robots><robot>" + inner + "</robot></robots></vandusimulation>";
}

// Puts depth elements inside each other below the root. With 200 levels the document is read and
// only the outermost <a> is reported; with 1000000 it must be refused as a whole.
std::string nested(int depth) {
    std::string text = "<vandusimulation>";
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text + "</vandusimulation>";
}

const RobotSettings& onlyRobot(const ProjectContents& contents) {
    // EXPECT_EQ records a wrong count but does not stop, so at(0) is what guards the empty list:
    // it throws instead of reading past the end.
    EXPECT_EQ(contents.robots.size(), 1u);
    return *contents.robots.at(0);
}

// Builds the table anew at each call, including documents of several megabytes. In the message
// about an unknown root child the element's name follows the text without a space, so <settings>
// gives "Documentsettings" and <a> gives "Documenta". Messages about numbers name the innermost
// element, such as x, and not the position around it.
std::vector<ReaderCase> readerCases() {
    // The test below compares with this same text to tell a refused document from one that was
    // read, so both places must change together.
    const std::string notValid = "The Document is not valid.";
    return {
        {"not XML", "robots: 3", {notValid}, nullptr},
        {"empty file", "", {notValid}, nullptr},
        {"unclosed root", "<vandusimulation><robots>", {notValid}, nullptr},
        {"root without children", "<?xml version=\"1.0\"?><vandusimulation/>", {},
         [](const ProjectContents& c) {
             // A root without children is a valid project: there is no message, and the world
             // still exists with its default gravity.
             EXPECT_TRUE(c.robots.empty());
             EXPECT_TRUE(c.obstacles.empty());
             EXPECT_EQ(c.world->gravity, WorldSettings::kDefaultGravity);
         }},
        // Another kind of document is no simulation: opened, a later Save
        // would overwrite it.
        {"root of another name", "<other><robots><robot/></robots></other>", {notValid}, nullptr},
        {"a note", "<note><to>x</to></note>", {notValid}, nullptr},
        {"empty robots", "<vandusimulation><robots>\n  <!-- none --> \n</robots></vandusimulation>",
         {"No Robots in Project Files"}, [](const ProjectContents& c) { EXPECT_TRUE(c.robots.empty()); }},
        {"robots holding no robot", "<vandusimulation><robots><car/><robot/></robots></vandusimulation>", {},
         [](const ProjectContents& c) { EXPECT_EQ(c.robots.size(), 1u); }},
        {"unknown root child",
         "<vandusimulation><settings/><uistate><junk/></uistate><robots><robot/></robots></vandusimulation>",
         {"Unknown Element in Documentsettings"}, [](const ProjectContents& c) { EXPECT_EQ(c.robots.size(), 1u); }},
        {"unknown world child",
         "<vandusimulation><world><sky/><gravity><y>-1</y></gravity></world></vandusimulation>",
         {"Unexpected Element in WorldSettings: sky"},
         [](const ProjectContents& c) { EXPECT_EQ(c.world->gravity, (Vector3f{0, -1, 0})); }},
        {"second world on top of the first",
         "<vandusimulation><world><mesh>a.cfg</mesh></world><world><gravity><x>2</x></gravity></world>"
         "</vandusimulation>",
         {},
         [](const ProjectContents& c) {
             // A second <world> changes only what it names. The terrain comes from the first, x
             // from the second, and y keeps its default because neither sets it.
             EXPECT_EQ(c.world->terrain, "a.cfg");
             EXPECT_EQ(c.world->gravity, (Vector3f{2, -9.80665f, 0}));
         }},
        {"unknown robot child", robotWith("<paint>red</paint><mass>2</mass><mass>3</mass>"),
         {"Unexpected Element in RobotSettings: paint"},
         [](const ProjectContents& c) { EXPECT_EQ(onlyRobot(c).mass, 3.0f); }},
        {"unknown wheel child",
         robotWith("<wheels><wheel><colour/><mass>0.5</mass></wheel><wheel/></wheels>"),
         {"Unexpected Element in WheelSettings: colour"},
         [](const ProjectContents& c) { EXPECT_EQ(onlyRobot(c).wheel(0)->mass, 0.5f); }},
        {"unknown motor child", robotWith("<motors><motor><torque/><redline>3</redline></motor></motors>"),
         {"Unexpected Element in MotorSettings: torque"},
         [](const ProjectContents& c) { EXPECT_EQ(onlyRobot(c).motor(0)->redline, 3.0f); }},
        {"unknown obstacle child",
         "<vandusimulation><obstacles><obstacle><colour/><name>5</name><mass>2</mass></obstacle><rock/>"
         "</obstacles></vandusimulation>",
         {},
         [](const ProjectContents& c) {
             // <rock/> makes no obstacle and <colour/> is skipped, both without a message, unlike
             // unknown children of a robot or wheel. The <name> text ends up in id.
             ASSERT_EQ(c.obstacles.size(), 1u);
             EXPECT_EQ(c.obstacles[0]->id, "5");
             EXPECT_EQ(c.obstacles[0]->mass, 2.0f);
         }},
        {"vector components reordered and missing",
         robotWith("<position><z>3</z><w>9</w><x>1</x></position>"
                   "<wheels><wheel><position><y>-7</y></position></wheel></wheels>"),
         {},
         [](const ProjectContents& c) {
             // Components are matched by name and not by order. The missing y stays 0 and <w> is
             // ignored; for the wheel, only y replaces its default, giving (6.5, -7, 2.5).
             EXPECT_EQ(onlyRobot(c).position, (Vector3f{1, 0, 3}));
             EXPECT_EQ(onlyRobot(c).wheel(0)->position, (Vector3f{6.5f, -7, 2.5f}));
         }},
        {"wheels and motors by position, extra ones ignored",
         robotWith("<wheels><a><fds>1.5</fds></a><b/><c/><d/><e><fds>9</fds></e></wheels>"
                   "<motors><m/><m><brake>5</brake></m><m><brake>7</brake></m></motors>"),
         {},
         [](const ProjectContents& c) {
             // The element names do not matter here, only their order: <a> is wheel 0 and <d/> is
             // wheel 3. The fifth wheel and the third motor have no slot, so their 9 and 7 must
             // not show up in wheel 3 or motor 1.
             const RobotSettings& r = onlyRobot(c);
             EXPECT_EQ(r.wheel(0)->fds, 1.5f);
             EXPECT_EQ(r.wheel(3)->fds, 1.0f);
             EXPECT_EQ(r.motor(1)->brake, 5.0f);
         }},
        {"sensors with odd numbers",
         robotWith("<sensors><sensor>Zero</sensor><sensor number=\"2.9\">Two</sensor>"
                   "<sensor number=\"7\">Seven</sensor><sensor number=\"-1\">Minus</sensor>"
                   "<probe number=\"1\">Probe</probe></sensors>"),
         {},
         [](const ProjectContents& c) {
             // No number means slot 0, and 2.9 is cut to 2. 7 and -1 lie outside the three slots
             // and are dropped, and <probe> is not a sensor, so slot 1 keeps its default name.
             EXPECT_EQ(onlyRobot(c).sensorNames,
                       (std::array<std::string, 3>{"Zero", "Compass Sensor", "Two"}));
         }},
        {"program files",
         robotWith("<programbinary><file>a.emu</file><file>b.emu</file></programbinary>"
                   "<programsource><file>A.java</file><other>x</other></programsource>"
                   "<programsource><file>B.java</file></programsource>"),
         {},
         [](const ProjectContents& c) {
             // The binary is a single value, so the last file wins. Sources are collected over
             // both <programsource> elements, in document order, and <other> is passed over.
             EXPECT_EQ(onlyRobot(c).programBinary, "b.emu");
             EXPECT_EQ(onlyRobot(c).programSources, (std::vector<std::string>{"A.java", "B.java"}));
         }},
        {"texts kept as written", robotWith("<name>   </name><mesh> Big Robot.mesh\n</mesh>"), {},
         [](const ProjectContents& c) {
             // Nothing is trimmed: a name of blanks only counts as a name and is not replaced by
             // the default one.
             EXPECT_EQ(onlyRobot(c).name, "   ");
             EXPECT_EQ(onlyRobot(c).mesh, " Big Robot.mesh\n");
         }},
        {"program binary without a file", robotWith("<programbinary><path>a.emu</path></programbinary>"), {},
         [](const ProjectContents& c) { EXPECT_EQ(onlyRobot(c).programBinary, ""); }},
        {"numbers with trailing text or none", robotWith("<mass>12abc</mass><spring>soft</spring>"
                                                           "<wheels><wheel><engineid>1.7</engineid></wheel></wheels>"),
         {},
         [](const ProjectContents& c) {
             // Reading stops at the first character that does not fit: 12abc gives 12 and soft
             // gives 0, neither with a message. The whole number 1.7 is cut to 1.
             EXPECT_EQ(onlyRobot(c).mass, 12.0f);
             EXPECT_EQ(onlyRobot(c).spring, 0.0f);
             EXPECT_EQ(onlyRobot(c).wheel(0)->engineid, 1);
         }},
        {"numbers that are no finite values",
         robotWith("<mass>nan</mass><step>1e999</step><position><x>-inf</x><y>2</y></position>"
                   "<wheels><wheel><engineid>1e12</engineid></wheel></wheels>"),
         {"Invalid Number in RobotSettings: mass", "Invalid Number in RobotSettings: step",
          "Invalid Number in RobotSettings: x", "Invalid Number in WheelSettings: engineid"},
         [](const ProjectContents& c) {
             // Here a bad number is reported and the default stays, where plain text would have
             // given 0. Each component is judged alone, so y becomes 2 although x is refused. The
             // engineid 1e12 is finite but too large for a 32-bit int.
             const RobotSettings& r = onlyRobot(c);
             EXPECT_EQ(r.mass, 0.1f);
             EXPECT_EQ(r.step, 0.01f);
             EXPECT_EQ(r.position, (Vector3f{0, 2, 0}));
             EXPECT_EQ(r.wheel(0)->engineid, 0);
         }},
        {"robot without a colour (older files)", robotWith("<name>old</name>"), {},
         [](const ProjectContents& c) { EXPECT_EQ(onlyRobot(c).colour, (Colour{1, 1, 0, 1})); }},
        {"colour components by name, a missing one kept",
         robotWith("<colour><b>0.75</b><r>0.25</r><alpha>0</alpha></colour>"), {},
         [](const ProjectContents& c) { EXPECT_EQ(onlyRobot(c).colour, (Colour{0.25f, 1, 0.75f, 1})); }},
        {"colour components outside 0..1",
         robotWith("<colour><r>1.5</r><g>-0.1</g><b>0.5</b></colour><colour><r>nan</r></colour>"),
         {"Invalid Number in RobotSettings: r", "Invalid Number in RobotSettings: g",
          "Invalid Number in RobotSettings: r"},
         [](const ProjectContents& c) { EXPECT_EQ(onlyRobot(c).colour, (Colour{1, 1, 0.5f, 1})); }},
        {"infinite gravity", "<vandusimulation><world><gravity><y>1e39</y></gravity></world></vandusimulation>",
         {"Invalid Number in WorldSettings: y"},
         [](const ProjectContents& c) { EXPECT_EQ(c.world->gravity, WorldSettings::kDefaultGravity); }},
        {"numbers beyond what the world holds",
         robotWith("<position><x>1e12</x><y>100000</y><z>-100001</z></position><mass>2e6</mass>"
                   "<spring>1e6</spring><damping>-1.5e6</damping>"
                   "<wheels><wheel><position><x>3e5</x></position><mass>1e30</mass></wheel></wheels>"
                   "<motors><motor><maxtorque>1e30</maxtorque><mintorque>-1e6</mintorque></motor></motors>"),
         {"Invalid Number in RobotSettings: x", "Invalid Number in RobotSettings: z",
          "Invalid Number in RobotSettings: mass", "Invalid Number in RobotSettings: damping",
          "Invalid Number in WheelSettings: x", "Invalid Number in WheelSettings: mass",
          "Invalid Number in MotorSettings: maxtorque"},
         [](const ProjectContents& c) {
             // Two bounds show here: 100000 for positions and 1e6 for the other quantities, both
             // by magnitude. So -100001 and -1.5e6 are refused, while 1e6 and -1e6 are just
             // accepted. Refused values leave the defaults, as the wheel's whole position shows.
             const RobotSettings& r = onlyRobot(c);
             EXPECT_EQ(r.position, (Vector3f{0, 100000, 0}));  // the bound itself is in
             EXPECT_EQ(r.mass, 0.1f);
             EXPECT_EQ(r.spring, 1e6f);
             EXPECT_EQ(r.damping, 0.1f);
             EXPECT_EQ(r.wheel(0)->position, (Vector3f{6.5f, -2.5f, 2.5f}));
             EXPECT_EQ(r.wheel(0)->mass, 0.01f);
             EXPECT_EQ(r.motor(0)->maxtorque, 0.4f);
             EXPECT_EQ(r.motor(0)->mintorque, -1e6f);
         }},
        {"gravity beyond any planet's",
         "<vandusimulation><world><gravity><x>1e30</x><y>-10001</y><z>274</z></gravity></world>"
         "</vandusimulation>",
         {"Invalid Number in WorldSettings: x", "Invalid Number in WorldSettings: y"},
         [](const ProjectContents& c) { EXPECT_EQ(c.world->gravity, (Vector3f{0, -9.80665f, 274})); }},
        {"obstacle far out",
         "<vandusimulation><obstacles><obstacle><position><x>1e12</x><y>7</y></position><mass>1e7</mass>"
         "</obstacle></obstacles></vandusimulation>",
         {"Invalid Number in Obstacle: x", "Invalid Number in Obstacle: mass"},
         [](const ProjectContents& c) {
             // The obstacle itself is kept when some of its numbers are refused. The y of 7 is
             // taken, x stays 0, and -99 is the mass an obstacle has when none was read.
             ASSERT_EQ(c.obstacles.size(), 1u);
             EXPECT_EQ(c.obstacles[0]->position, (Vector3f{0, 7, 0}));
             EXPECT_EQ(c.obstacles[0]->mass, -99.0f);
         }},
        {"blank lines and comments between elements",
         "<vandusimulation>" + std::string(1u << 20, '\n') + "<robots><!--" + std::string(1u << 20, 'c') +
             "--><robot>\n\n<name>R</name>\n</robot>\n</robots>\n</vandusimulation>",
         {}, [](const ProjectContents& c) { EXPECT_EQ(onlyRobot(c).name, "R"); }},
        {"more robots than the limit",
         [] {
             // The first element goes two robots past the limit and the second adds one more. The
             // limit therefore counts over the whole document, and the message is shown once, not
             // for each robot left out.
             std::string text = "<vandusimulation><robots>";
             for (int i = 0; i < 1002; ++i) text += "<robot/>";
             return text + "</robots><robots><robot/></robots></vandusimulation>";
         }(),
         {"Too many robots in the project file: only the first 1000 are read"},
         [](const ProjectContents& c) { EXPECT_EQ(c.robots.size(), 1000u); }},
        {"more obstacles than the limit",
         [] {
             // One obstacle more than the limit is enough to bring the message.
             std::string text = "<vandusimulation><obstacles>";
             for (int i = 0; i < 10001; ++i) text += "<obstacle/>";
             return text + "</obstacles></vandusimulation>";
         }(),
         {"Too many obstacles in the project file: only the first 10000 are read"},
         [](const ProjectContents& c) { EXPECT_EQ(c.obstacles.size(), 10000u); }},
        {"entity expansion",
         "<?xml version=\"1.0\"?><!DOCTYPE v [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><vandusimulation><robots><robot><name>&c;</name>"
         "</robot></robots></vandusimulation>",
         {notValid}, nullptr},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE v [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<vandusimulation><robots><robot><name>&x;</name></robot></robots></vandusimulation>",
         {notValid}, nullptr},
        {"deep nesting", nested(1000000), {notValid}, nullptr},
        {"an XML file that is no project", "<?xml version=\"1.0\"?><html><body><robots/></body></html>",
         {notValid}, nullptr},
        {"moderate nesting", nested(200), {"Unknown Element in Documenta"}, nullptr},
        {"larger than any project", "<vandusimulation>" + std::string(17u << 20, ' ') + "</vandusimulation>",
         {notValid}, nullptr},
    };
}

TEST(ProjectReader, TellsAboutEveryMalformedPartAndReadsOn) {
    for (const ReaderCase& c : readerCases()) {
        SCOPED_TRACE(c.title);
        RecordingSink sink;
        ProjectContents contents;
        // The 1000 is the id for the first robot; no case here looks at it.
        const bool read = readProjectText(c.document, 1000, sink, contents);
        EXPECT_EQ(sink.texts, c.messages);
        for (const std::string& caption : sink.captions) EXPECT_EQ(caption, "Message");
        // The empty check comes first because messages[0] must not be read from an empty list.
        const bool valid = c.messages.empty() || c.messages[0] != "The Document is not valid.";
        EXPECT_EQ(read, valid);
        // The contents are only meaningful after a successful read, and calling an empty check
        // would throw.
        if (read && c.check) c.check(contents);
    }
}

TEST(ProjectReader, AFailedReadLeavesTheContentsAlone) {
    ProjectContents contents;
    // Filled beforehand so that a reader which resets or replaces the world before it knows the
    // document is valid would be noticed.
    contents.world = std::make_unique<WorldSettings>();
    contents.world->terrain = "kept.cfg";
    RecordingSink sink;
    EXPECT_FALSE(readProjectText("not xml", 1, sink, contents));
    // Stops the test here, as the next line goes through the pointer.
    ASSERT_NE(contents.world, nullptr);
    EXPECT_EQ(contents.world->terrain, "kept.cfg");
}

TEST(ProjectReader, RobotsAreNumberedFromTheGivenId) {
    RecordingSink sink;
    ProjectContents contents;
    ASSERT_TRUE(readProjectText(
        "<vandusimulation><robots><robot/><robot><name>B</name></robot><robot/></robots></vandusimulation>", 500,
        sink, contents));
    ASSERT_EQ(contents.robots.size(), 3u);
    EXPECT_EQ(contents.robots[0]->id, "500");
    EXPECT_EQ(contents.robots[0]->name, "Robot: 500");
    // A robot with a name of its own still uses up an id, so the third one gets 502. Only a robot
    // without a name is called after its id.
    EXPECT_EQ(contents.robots[1]->id, "501");
    EXPECT_EQ(contents.robots[1]->name, "B");
    EXPECT_EQ(contents.robots[2]->id, "502");
}

// The counter must run on from one <robots> element to the next. Starting again at 500 would give
// the third robot the id of the first.
TEST(ProjectReader, IdsStayUniqueAcrossRobotsElements) {
    RecordingSink sink;
    ProjectContents contents;
    ASSERT_TRUE(readProjectText("<vandusimulation><robots><robot/><robot/></robots><obstacles/>"
                                "<robots><robot/></robots></vandusimulation>",
                                500, sink, contents));
    ASSERT_EQ(contents.robots.size(), 3u);
    EXPECT_EQ(contents.robots[0]->id, "500");
    EXPECT_EQ(contents.robots[1]->id, "501");
    EXPECT_EQ(contents.robots[2]->id, "502");
}

// Files that are not regular files are refused before anything waits on
// them (a FIFO froze the window in open()); so are files larger than any
// project. Either holds no document.
TEST(ProjectReader, OnlyRegularFilesOfAProjectsSizeAreOpened) {
    // A writable array and not a pointer to a literal, because mkdtemp replaces the six X
    // characters in place.
    char folderTemplate[] = "/tmp/vandu-reader-XXXXXX";
    const char* made = ::mkdtemp(folderTemplate);
    ASSERT_NE(made, nullptr);
    const std::string folder = made;
    const std::string fifo = folder + "/project.vandu";
    // Nobody ever opens this FIFO for writing, so a plain blocking open for reading would wait
    // forever and hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = folder + "/large.vandu";
    {
        // The inner block closes the stream, so that the file has its full size on disk before it
        // is read.
        std::ofstream out(large, std::ios::binary);
        // The blanks alone reach the limit and the two tags push the file past it. The XML is well
        // formed, so its size is the reason for the refusal.
        out << "<vandusimulation>" << std::string(kMaxXmlFileSize, ' ') << "</vandusimulation>";
    }
    // Besides the FIFO these are a directory, a device that never comes to an end, a regular file
    // that is too large and a path with nothing behind it.
    for (const std::string& path : {fifo, folder, std::string("/dev/zero"), large, folder + "/missing.vandu"}) {
        SCOPED_TRACE(path);
        RecordingSink sink;
        ProjectContents contents;
        EXPECT_FALSE(readProjectFile(path, 1, sink, contents));
        // All five give the same single message, so the user is told once whatever the reason was.
        EXPECT_EQ(sink.texts, std::vector<std::string>{"The Document is not valid."});
    }
    // Takes the FIFO and the large file along with the folder.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vandu
