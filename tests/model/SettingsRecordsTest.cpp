/*
 * Pins down the plain records of the model: their default values, what restoring and copying keep
 * or reset, and how their numbers are turned into text and back. A helper that edits many fields
 * feeds both the restore test and the copy test, and a second helper checks the wheel and motor
 * defaults. The number tests change the process's locale for a moment and put it back, since text
 * must come out the same under a decimal comma.
 */
#include "base/ConfigStore.h"
#include "base/MediaPaths.h"
#include "model/Obstacle.h"
#include "model/RobotSettings.h"
#include "model/WorldSettings.h"
#include "model/XmlFields.h"
#include "tests/app/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

namespace vandu {
namespace {

const Vector3f kDefaultWheelPositions[] = {
    {6.5f, -2.5f, 2.5f}, {6.5f, -2.5f, -6.0f}, {-6.5f, -2.5f, 2.5f}, {-6.5f, -2.5f, -6.0f}};
// Entry i belongs to position i above: wheels 0 and 1 at x = 6.5 use engine 0, wheels 2 and 3 at x
// = -6.5 use engine 1.
const int kDefaultWheelEngines[] = {0, 0, 1, 1};

// Compares whole records with freshly constructed ones. A failed ASSERT leaves this helper only;
// the calling test goes on.
void expectDefaultWheelsAndMotors(const RobotSettings& robot) {
    for (int i = 0; i < RobotSettings::kWheelCount; ++i) {
        const WheelSettings* wheel = robot.wheel(i);
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(*wheel, WheelSettings(kDefaultWheelEngines[i], kDefaultWheelPositions[i].x,
                                        kDefaultWheelPositions[i].y, kDefaultWheelPositions[i].z))
            << "wheel " << i;
    }
    for (int i = 0; i < RobotSettings::kMotorCount; ++i) {
        ASSERT_NE(robot.motor(i), nullptr);
        EXPECT_EQ(*robot.motor(i), MotorSettings(i)) << "motor " << i;
    }
}

TEST(RobotSettings, ANewRobotHasEveryDefault) {
    const RobotSettings robot("100");
    EXPECT_EQ(robot.id, "100");
    // The name is built from the id given to the constructor.
    EXPECT_EQ(robot.name, "Robot: 100");
    EXPECT_EQ(robot.programBinary, "");
    EXPECT_EQ(robot.position, (Vector3f{0, 0, 0}));
    EXPECT_TRUE(robot.programSources.empty());
    EXPECT_EQ(robot.sensorName(0), "Right Touch Sensor");
    EXPECT_EQ(robot.sensorName(1), "Compass Sensor");
    EXPECT_EQ(robot.sensorName(2), "Left Touch Sensor");
    EXPECT_EQ(robot.mesh, "Robot.mesh");
    EXPECT_EQ(robot.mass, 0.1f);
    EXPECT_EQ(robot.centreOfGravity, (Vector3f{0, -0.5f, 0}));
    EXPECT_EQ(robot.colour, (Colour{1, 1, 0, 1}));
    EXPECT_EQ(robot.spring, 0.01f);
    EXPECT_EQ(robot.damping, 0.1f);
    EXPECT_EQ(robot.step, 0.01f);
    expectDefaultWheelsAndMotors(robot);

    // The helper above compares against the constructors, so it would not notice a changed
    // constructor default. The literal values here do.
    const MotorSettings& motor = *robot.motor(1);
    EXPECT_EQ(motor.engineid, 1);
    EXPECT_EQ(motor.redline, 10.0f);
    EXPECT_EQ(motor.brake, 1000.0f);
    EXPECT_EQ(motor.mintorque, 0.25f);
    EXPECT_EQ(motor.maxtorque, 0.4f);
    const WheelSettings& wheel = *robot.wheel(2);
    EXPECT_EQ(wheel.engineid, 1);
    EXPECT_EQ(wheel.mesh, "Wheel.mesh");
    EXPECT_EQ(wheel.mass, 0.01f);
    EXPECT_EQ(wheel.power, 1.0f);
    EXPECT_EQ(wheel.break_, 0.001f);
    EXPECT_EQ(wheel.bouncyness, 0.0f);
    EXPECT_EQ(wheel.friction, 100.0f);
    EXPECT_EQ(wheel.fds, 1.0f);
}

// There are four wheels, two motors and three sensor names, so 4, 2 and 3 are the first indices
// past each end. Pointer accessors answer null, sensorName an empty string and setSensorName
// false.
TEST(RobotSettings, ListAccessorsRefuseIndicesOutsideTheLists) {
    RobotSettings robot("1");
    EXPECT_EQ(robot.wheel(-1), nullptr);
    EXPECT_EQ(robot.wheel(4), nullptr);
    EXPECT_EQ(robot.motor(-1), nullptr);
    EXPECT_EQ(robot.motor(2), nullptr);
    EXPECT_EQ(robot.sensorName(3), "");
    EXPECT_EQ(robot.sensorName(-1), "");
    EXPECT_FALSE(robot.setSensorName(3, "Light"));
    EXPECT_TRUE(robot.setSensorName(2, "Light"));
    EXPECT_EQ(robot.sensorName(2), "Light");
}

// Changes every field that restoreDefaults resets, and the ones it keeps.
void editEverything(RobotSettings& robot) {
    robot.name = "Edited";
    robot.programBinary = "/p/prog.emu";
    robot.position = {1, 2, 3};
    robot.programSources = {"/p/A.java", "/p/B.java"};
    robot.setSensorName(0, "Light");
    robot.mesh = "Other.mesh";
    robot.mass = 3;
    robot.centreOfGravity = {1, 1, 1};
    robot.colour = {0.2f, 0.3f, 0.4f, 0.5f};
    robot.spring = robot.damping = robot.step = 7;
    // One changed field in a wheel or motor is enough, because the records are compared as a
    // whole.
    robot.wheel(0)->friction = 5;
    robot.wheel(3)->position = {9, 9, 9};
    robot.motor(1)->redline = 99;
}

TEST(RobotSettings, RestoringDefaultsKeepsIdNameSourcesAndAlpha) {
    RobotSettings robot("7");
    editEverything(robot);
    robot.restoreDefaults();
    // A second call must change nothing more.
    robot.restoreDefaults();
    EXPECT_EQ(robot.id, "7");
    EXPECT_EQ(robot.name, "Edited");
    EXPECT_EQ(robot.programSources, (std::vector<std::string>{"/p/A.java", "/p/B.java"}));
    // Red, green and blue return to 1, 1, 0, but the alpha of 0.5 set by the edit stays.
    EXPECT_EQ(robot.colour, (Colour{1, 1, 0, 0.5f}));
    EXPECT_EQ(robot.programBinary, "");
    EXPECT_EQ(robot.position, (Vector3f{}));
    EXPECT_EQ(robot.sensorNames, RobotSettings::kDefaultSensorNames);
    EXPECT_EQ(robot.mesh, "Robot.mesh");
    EXPECT_EQ(robot.mass, 0.1f);
    EXPECT_EQ(robot.centreOfGravity, (Vector3f{0, -0.5f, 0}));
    EXPECT_EQ(robot.spring, 0.01f);
    EXPECT_EQ(robot.damping, 0.1f);
    EXPECT_EQ(robot.step, 0.01f);
    expectDefaultWheelsAndMotors(robot);
}

TEST(RobotSettings, ACopyLeavesOutSourcesAndOpacity) {
    RobotSettings robot("9");
    editEverything(robot);
    // The copy keeps the id, so two records can bear the same one. It starts without sources and
    // with alpha 1 in place of 0.5.
    const RobotSettings copy(robot);
    EXPECT_TRUE(copy.programSources.empty());
    EXPECT_EQ(copy.colour, (Colour{0.2f, 0.3f, 0.4f, 1.0f}));
    EXPECT_EQ(copy.id, robot.id);
    EXPECT_EQ(copy.name, robot.name);
    EXPECT_EQ(copy.programBinary, robot.programBinary);
    EXPECT_EQ(copy.position, robot.position);
    EXPECT_EQ(copy.sensorNames, robot.sensorNames);
    EXPECT_EQ(copy.mesh, robot.mesh);
    EXPECT_EQ(copy.mass, robot.mass);
    EXPECT_EQ(copy.centreOfGravity, robot.centreOfGravity);
    EXPECT_EQ(copy.spring, robot.spring);
    EXPECT_EQ(copy.wheels, robot.wheels);
    EXPECT_EQ(copy.motors, robot.motors);
    // Deep: editing the copy's wheels leaves the original alone.
    RobotSettings second(robot);
    second.wheel(0)->friction = 1;
    EXPECT_EQ(robot.wheel(0)->friction, 5);
}

// A wheel remembers the engine and position it was constructed with, and goes back to those even
// after both were overwritten. The other fields return to common defaults.
TEST(WheelSettings, RestoringReturnsToItsOwnConstructionValues) {
    WheelSettings wheel(1, -6.5f, -2.5f, -6.0f);
    wheel.engineid = 0;
    wheel.position = {6.5f, -2.5f, 2.5f};
    wheel.mesh = "Big.mesh";
    wheel.fds = 3;
    wheel.restoreDefaults();
    EXPECT_EQ(wheel.engineid, 1);
    EXPECT_EQ(wheel.position, (Vector3f{-6.5f, -2.5f, -6.0f}));
    EXPECT_EQ(wheel.mesh, "Wheel.mesh");
    EXPECT_EQ(wheel.fds, 1.0f);
}

// Unlike a wheel, a motor does not go back to its first engine index: constructed with 1 and
// changed to 5, it restores the other fields and stays at 5.
TEST(MotorSettings, RestoringKeepsTheEngineIndex) {
    MotorSettings motor(1);
    motor.engineid = 5;
    motor.redline = motor.brake = motor.mintorque = motor.maxtorque = 2;
    motor.restoreDefaults();
    EXPECT_EQ(motor, MotorSettings(5));
}

// Points the configuration file and the media folder into a temporary folder, so the expected
// terrain path is known.
class MediaFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigStore::setLocation(folder.file("VANDU.conf"));
        setMediaFolder(folder.path() + "/media");
    }
    // The location is static and would otherwise go on naming a file in this fixture's folder.
    void TearDown() override { ConfigStore::setLocation(std::string()); }
    testing::TempFolder folder;
};

TEST_F(MediaFolderTest, TheWorldDefaultsToTheMediaTerrainAndEarthGravity) {
    WorldSettings world;
    EXPECT_EQ(world.terrain, folder.path() + "/media/config/terrain.cfg");
    EXPECT_EQ(world.gravity, (Vector3f{0, -9.80665f, 0}));
    // Both fields are changed first, so that the restore has something to undo.
    world.terrain = "/elsewhere.cfg";
    world.gravity = {1, 2, 3};
    world.restoreDefaults();
    EXPECT_EQ(world.terrain, folder.path() + "/media/config/terrain.cfg");
    EXPECT_EQ(world.gravity, (Vector3f{0, -9.80665f, 0}));
}

TEST(Obstacle, APlacedCopyOfATemplateStartsAtTheOrigin) {
    Obstacle templ;
    // The mass of an obstacle nobody has filled in.
    EXPECT_EQ(templ.mass, -99.0f);
    templ.label = "Crate";
    templ.type = "box";
    templ.mesh = "Crate.mesh";
    templ.meshFile = "/m/obstacles/Crate.mesh";
    templ.mass = 5;
    templ.position = {4, 5, 6};
    const Obstacle placed = Obstacle::placedFrom(templ);
    EXPECT_EQ(placed.label, "Crate");
    EXPECT_EQ(placed.type, "box");
    EXPECT_EQ(placed.mesh, "Crate.mesh");
    EXPECT_EQ(placed.meshFile, "/m/obstacles/Crate.mesh");
    EXPECT_EQ(placed.mass, 5);
    // A placed copy has no id yet; Simulation::addObstacle gives one.
    EXPECT_EQ(placed.id, "");
    EXPECT_EQ(placed.position, (Vector3f{}));
}

// Trailing zeros are dropped, and large or tiny values switch to an exponent: 1234567 is cut to
// 1.23457e+06, while -9.80665 has just six digits and stays whole.
TEST(XmlNumbers, WrittenWithSixSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {{0.01f, "0.01"},         {1000.0f, "1000"},  {-9.80665f, "-9.80665"},
                          {0.25f, "0.25"},         {-6.5f, "-6.5"},    {0.0f, "0"},
                          {1234567.0f, "1.23457e+06"}, {0.00001f, "1e-05"}, {100.0f, "100"}};
    for (const Case& c : cases) EXPECT_EQ(xml::formatNumber(c.value), c.text) << c.value;
}

// A numeric punctuation with a decimal comma, as many users' locales have.
class DecimalComma : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
};

TEST(XmlNumbers, WrittenTheSameWhateverTheStreamLocale) {
    // New streams take the global locale, so this would turn 0.01 into 0,01 unless the formatter
    // sets its own. The locale object owns the facet and deletes it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    EXPECT_EQ(xml::formatNumber(0.01f), "0.01");
    EXPECT_EQ(xml::formatNumber(-9.80665f), "-9.80665");
    // The checks above are EXPECTs, so a failure still reaches this line and later tests get the
    // old locale.
    std::locale::global(previous);
}

// The C library's conversions follow LC_NUMERIC; checked where a locale
// with a decimal comma is installed.
TEST(XmlNumbers, ReadAndWrittenTheSameWhateverTheCLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the text the pointer refers to.
    const std::string saved = old != nullptr ? old : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(xml::formatNumber(0.01f), "0.01");
    float value = 0;
    // A conversion that followed this locale would stop at the point and give 2.
    EXPECT_TRUE(xml::parseFloat("2.5", value));
    EXPECT_EQ(value, 2.5f);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Leading space is skipped and reading stops at the first character that does not fit, so "12abc"
// gives 12. Text without a number counts as a usable 0, and so does the underflowing 1e-50.
// Not-a-number, infinities and values beyond the float range of about 3.4e38 are refused.
TEST(XmlNumbers, ReadAsTheLongestNumericPrefix) {
    struct Case {
        const char* text;
        bool usable;
        float value;
    };
    const Case cases[] = {
        {"0.01", true, 0.01f},   {"  3.5\n", true, 3.5f},  {"12abc", true, 12.0f},
        {"abc", true, 0.0f},     {"", true, 0.0f},          {"-1e3", true, -1000.0f},
        {"+7", true, 7.0f},      {"1e-50", true, 0.0f},     {"nan", false, 0},
        {"inf", false, 0},       {"-infinity", false, 0},   {"1e999", false, 0},
        {"1e39", false, 0},      {"-3.5e38", false, 0},     {"3.4e38", true, 3.4e38f},
    };
    for (const Case& c : cases) {
        // 42 is no expected result, so finding it afterwards proves that a refused text leaves the
        // variable alone.
        float value = 42.0f;
        EXPECT_EQ(xml::parseFloat(c.text, value), c.usable) << c.text;
        EXPECT_EQ(value, c.usable ? c.value : 42.0f) << c.text;
    }
}

// 1.9 gives 1 and -1.9 gives -1, not -2. 2147483647 must come out exactly, which a detour through
// float would not allow: it would round to 2147483648. Values outside the int range are refused.
TEST(XmlNumbers, EngineIndicesAreTruncatedTowardZero) {
    struct Case {
        const char* text;
        bool usable;
        int value;
    };
    const Case cases[] = {{"1", true, 1},     {"1.9", true, 1},         {"-1.9", true, -1},
                          {"x", true, 0},     {"2147483647", true, 2147483647},
                          {"1e10", false, 0}, {"-2147483649", false, 0}, {"nan", false, 0}};
    for (const Case& c : cases) {
        int value = 42;
        EXPECT_EQ(xml::parseInt(c.text, value), c.usable) << c.text;
        EXPECT_EQ(value, c.usable ? c.value : 42) << c.text;
    }
}

}  // namespace
}  // namespace vandu
