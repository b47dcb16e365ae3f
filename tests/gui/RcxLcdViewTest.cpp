#include "gui/RcxLcdView.h"
#include "base/MediaPaths.h"
#include "rcx/Emulator.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <chrono>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The RCX display view composes its picture from the display pictures of
// the media folder (the working directory of these tests). The expected
// picture is built here from the same files: the background, then every
// opaque pixel of each expected overlay, two pixels to the right.
namespace vandu {
namespace {

const std::string kFolder = "images/lcd_components/";

wxImage readPicture(const std::string& file) {
    wxImage image(kFolder + file);
    EXPECT_TRUE(image.IsOk()) << file;
    return image;
}

wxImage composed(const std::vector<std::string>& overlays) {
    wxImage picture = readPicture("LCD.GIF");
    for (const std::string& file : overlays) {
        const wxImage overlay = readPicture(file);
        if (!overlay.IsOk()) continue;
        for (int y = 0; y < overlay.GetHeight(); ++y) {
            for (int x = 0; x + 2 < picture.GetWidth() && x < overlay.GetWidth(); ++x) {
                if (overlay.IsTransparent(x, y)) continue;
                picture.SetRGB(x + 2, y, overlay.GetRed(x, y), overlay.GetGreen(x, y), overlay.GetBlue(x, y));
            }
        }
    }
    return picture;
}

// The files of a digit's strokes at a position, as the display's legend
// draws them.
std::vector<std::string> digit(int position, std::initializer_list<const char*> strokes) {
    std::vector<std::string> files;
    for (const char* stroke : strokes) files.push_back("LCD_DECIMAL_" + std::to_string(position) + stroke);
    return files;
}

// The strokes of the program number's digit, in its own place.
std::vector<std::string> program(std::initializer_list<const char*> strokes) {
    std::vector<std::string> files;
    for (const char* stroke : strokes) files.push_back(std::string("LCD_PROGRAM") + stroke);
    return files;
}

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const std::initializer_list<const char*> kOne = {"_BOTTOM_RIGHT.GIF", "_TOP_RIGHT.GIF"};
const std::initializer_list<const char*> kTwo = {"_TOP.GIF", "_TOP_RIGHT.GIF", "_MIDDLE.GIF", "_BOTTOM_LEFT.GIF",
                                                 "_BOTTOM.GIF"};
const std::initializer_list<const char*> kThree = {"_TOP.GIF", "_TOP_RIGHT.GIF", "_MIDDLE.GIF",
                                                   "_BOTTOM_RIGHT.GIF", "_BOTTOM.GIF"};
const std::initializer_list<const char*> kFour = {"_TOP_RIGHT.GIF", "_TOP_LEFT.GIF", "_MIDDLE.GIF",
                                                  "_BOTTOM_RIGHT.GIF"};
const std::initializer_list<const char*> kFive = {"_TOP.GIF", "_TOP_LEFT.GIF", "_MIDDLE.GIF", "_BOTTOM_RIGHT.GIF",
                                                  "_BOTTOM.GIF"};
const std::initializer_list<const char*> kSix = {"_TOP_LEFT.GIF", "_MIDDLE.GIF", "_BOTTOM_RIGHT.GIF",
                                                 "_BOTTOM_LEFT.GIF", "_BOTTOM.GIF"};
const std::initializer_list<const char*> kSeven = {"_TOP.GIF", "_BOTTOM_RIGHT.GIF", "_TOP_RIGHT.GIF"};
const std::initializer_list<const char*> kEight = {"_TOP.GIF", "_TOP_LEFT.GIF", "_TOP_RIGHT.GIF", "_MIDDLE.GIF",
                                                   "_BOTTOM_LEFT.GIF", "_BOTTOM_RIGHT.GIF", "_BOTTOM.GIF"};
const std::initializer_list<const char*> kNine = {"_TOP.GIF", "_TOP_LEFT.GIF", "_TOP_RIGHT.GIF", "_MIDDLE.GIF",
                                                  "_BOTTOM_RIGHT.GIF"};
const std::initializer_list<const char*> kZero = {"_TOP.GIF", "_TOP_LEFT.GIF", "_TOP_RIGHT.GIF",
                                                  "_BOTTOM_LEFT.GIF", "_BOTTOM_RIGHT.GIF", "_BOTTOM.GIF"};

// Pixels where two pictures differ.
int differences(const wxImage& actual, const wxImage& expected) {
    if (actual.GetSize() != expected.GetSize()) return -1;
    int count = 0;
    for (int y = 0; y < actual.GetHeight(); ++y)
        for (int x = 0; x < actual.GetWidth(); ++x)
            count += actual.GetRed(x, y) != expected.GetRed(x, y) || actual.GetGreen(x, y) != expected.GetGreen(x, y) ||
                     actual.GetBlue(x, y) != expected.GetBlue(x, y);
    return count;
}

// One turn of the event loop: native events, queued events, then idle time
// (when the Emulator's events are queued again).
void processEvents() {
    while (wxTheApp->Pending()) wxTheApp->Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

class RcxLcdViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "RCX display");
        // A panel between them, so that the frame does not stretch the view.
        view = new RcxLcdView(new wxPanel(frame), emulator);
        frame->Show();
        processEvents();
    }
    // At once, not at idle time: the view must go before its Emulator.
    void TearDown() override { delete frame; }

    // What the program does: set the display, then refresh it (which posts
    // the display event); the view redraws when the event is handled.
    void showOnDisplay(const std::vector<int>& segments, double number, double programNumber, int decimals = 0) {
        emulator.displaySegment(28, 0);  // clear the segments
        for (int segment : segments) emulator.displaySegment(segment, 0);
        emulator.displayNumber(number < 0, number, decimals);
        emulator.displaySegment(26, programNumber);
        emulator.displaySegment(29, 0);
        processEvents();
    }

    wxImage picture() const { return view->workingBitmap().ConvertToImage(); }

    Emulator emulator;
    wxFrame* frame = nullptr;
    RcxLcdView* view = nullptr;
};

TEST_F(RcxLcdViewTest, FreshEmulatorShowsThePlainBackgroundAtOnce) {
    EXPECT_EQ(view->GetSize(), wxSize(RcxLcdView::kWidth, RcxLcdView::kViewHeight));
    EXPECT_EQ(differences(picture(), composed({})), 0);
}

// The keys under the display, pressed with the mouse as the user does.
class RcxLcdViewKeyTest : public RcxLcdViewTest {
protected:
    void mouse(wxEventType type, const wxPoint& at) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(event);
    }
    wxPoint centreOf(unsigned key) const {
        const wxRect rect = RcxLcdView::keyRect(key);
        return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }
};

TEST_F(RcxLcdViewKeyTest, EachKeyIsHeldWhileTheButtonIsDownAndItsPressOutlivesAShortClick) {
    struct KeyCase {
        const char* name;
        unsigned key;
    };
    const KeyCase cases[] = {
        {"On-Off", kButtonOnOff}, {"View", kButtonView}, {"Prgm", kButtonPrgm}, {"Run", kButtonRun}};
    for (const KeyCase& each : cases) {
        SCOPED_TRACE(each.name);
        const wxRect rect = RcxLcdView::keyRect(each.key);
        // Every key lies in the strip under the display, inside the view.
        EXPECT_GE(rect.y, RcxLcdView::kHeight);
        EXPECT_LE(rect.GetBottom(), RcxLcdView::kViewHeight);
        EXPECT_EQ(RcxLcdView::keyAt(centreOf(each.key)), each.key);

        mouse(wxEVT_LEFT_DOWN, centreOf(each.key));
        EXPECT_EQ(view->heldKey(), each.key);
        EXPECT_EQ(emulator.buttonsDown(), each.key);
        // Read twice while held: held, and still held.
        EXPECT_EQ(emulator.readButtons(kAllButtons), each.key);
        EXPECT_EQ(emulator.readButtons(kAllButtons), each.key);
        mouse(wxEVT_LEFT_UP, centreOf(each.key));
        EXPECT_EQ(view->heldKey(), 0u);
        EXPECT_EQ(emulator.readButtons(kAllButtons), 0u);

        // A click between two reads of the program is still seen once.
        mouse(wxEVT_LEFT_DOWN, centreOf(each.key));
        mouse(wxEVT_LEFT_UP, centreOf(each.key));
        EXPECT_EQ(emulator.readButtons(kAllButtons), each.key);
        EXPECT_EQ(emulator.readButtons(kAllButtons), 0u);
    }
}

TEST_F(RcxLcdViewKeyTest, ClicksBesideTheKeysPressNothingAndLeavingTheViewLetsGo) {
    for (const wxPoint& at : {wxPoint(100, 40), wxPoint(2, RcxLcdView::kHeight + 2),
                              wxPoint(RcxLcdView::kWidth - 1, RcxLcdView::kViewHeight - 1)}) {
        mouse(wxEVT_LEFT_DOWN, at);
        mouse(wxEVT_LEFT_UP, at);
    }
    EXPECT_EQ(emulator.buttonsDown(), 0u);

    mouse(wxEVT_LEFT_DOWN, centreOf(kButtonRun));
    mouse(wxEVT_LEAVE_WINDOW, wxPoint(-5, -5));
    EXPECT_EQ(view->heldKey(), 0u);
    EXPECT_EQ(emulator.readButtons(kAllButtons), kButtonRun);  // the press itself
    EXPECT_EQ(emulator.readButtons(kAllButtons), 0u);

    // The view going away lets go of a key it holds.
    mouse(wxEVT_LEFT_DOWN, centreOf(kButtonView));
    delete frame;
    frame = nullptr;
    (void)emulator.readButtons(kAllButtons);
    EXPECT_EQ(emulator.buttonsDown(), 0u);
}

struct DisplayCase {
    const char* name;
    std::vector<int> segments;
    double number;
    double programNumber;
    std::vector<std::string> overlays;
    int decimals = 0;
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class RcxLcdViewDisplayTest : public RcxLcdViewTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(RcxLcdViewDisplayTest, PictureIsTheBackgroundWithTheShownMarksAndStrokes) {
    const DisplayCase& c = GetParam();
    showOnDisplay(c.segments, c.number, c.programNumber, c.decimals);
    EXPECT_EQ(differences(picture(), composed(c.overlays)), 0);
}

const double none = DisplayState::kNoNumber;
const double noProgram = DisplayState::kNoProgramNumber;

INSTANTIATE_TEST_SUITE_P(
    Displays, RcxLcdViewDisplayTest,
    ::testing::Values(
        // Numbers stand right-aligned in the four places.
        DisplayCase{"SevenIsOneDigitInTheLastPlace", {}, 7, noProgram, digit(3, kSeven)},
        DisplayCase{"WholeDigitsOf1234Point5", {}, 1234.5, noProgram,
                    join({digit(0, kOne), digit(1, kTwo), digit(2, kThree), digit(3, kFour)})},
        DisplayCase{"DecimalModeKeepsTheDigitsAndDrawsThePoint", {}, 56.8, noProgram,
                    join({digit(1, kFive), digit(2, kSix), {"LCD_DECIMAL_2_DOT.GIF"}, digit(3, kEight)}), 1},
        DisplayCase{"PointBeforeALeadingZero", {}, 0.05, noProgram,
                    join({digit(1, kZero), {"LCD_DECIMAL_1_DOT.GIF"}, digit(2, kZero), digit(3, kFive)}), 2},
        DisplayCase{"NegativeNumberHasTheSignOfItsOwn", {}, -90, noProgram,
                    join({{"LCD_SIGNED.GIF"}, digit(2, kNine), digit(3, kZero)})},
        DisplayCase{"SignAndFourDigits", {}, -1234, noProgram,
                    join({{"LCD_SIGNED.GIF"}, digit(0, kOne), digit(1, kTwo), digit(2, kThree), digit(3, kFour)})},
        DisplayCase{"TooLargeANumberShowsDashes", {}, 12345, noProgram,
                    {"LCD_DECIMAL_0_MIDDLE.GIF", "LCD_DECIMAL_1_MIDDLE.GIF", "LCD_DECIMAL_2_MIDDLE.GIF",
                     "LCD_DECIMAL_3_MIDDLE.GIF"}},
        DisplayCase{"ProgramNumberInItsOwnPlace", {}, 23, 4, join({digit(2, kTwo), digit(3, kThree), program(kFour)})},
        DisplayCase{"ProgramNumberAlone", {}, none, 0, program(kZero)},
        DisplayCase{"ProgramNumberBeyondOneDigitShowsADash", {}, none, 12, {"LCD_PROGRAM_MIDDLE.GIF"}},
        DisplayCase{"MotorCViewAndRangeMarks", {14, 21, 22}, none, noProgram,
                    {"MOTOR_C_VIEW.GIF", "RANGE_SHORT.GIF", "RANGE_LONG.GIF"}},
        DisplayCase{"WalkingFigureShowsTheSensorOneView", {1}, none, noProgram, {"SENSOR_1_VIEW.GIF"}},
        DisplayCase{"FirstAndLastSegments", {0, 17, 19, 20}, none, noProgram,
                    {"STANDING.GIF", "DATALOG.GIF", "DOWNLOAD_TOP_LEFT.GIF", "BATTERY_1.GIF"}},
        DisplayCase{"SignMarkSegmentIsNeverDrawn", {23}, none, noProgram, {}}),
    [](const ::testing::TestParamInfo<DisplayCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(RcxLcdViewTest, ClearedDisplayShowsThePlainBackgroundAgain) {
    showOnDisplay({3, 10, 16}, 88, 1);
    ASSERT_GT(differences(picture(), composed({})), 0);
    showOnDisplay({}, none, noProgram);
    EXPECT_EQ(differences(picture(), composed({})), 0);
}

// Nothing changes before the display event is handled: the view draws on
// the event, not on the display state's changes.
TEST_F(RcxLcdViewTest, RedrawsOnlyWhenTheDisplayEventIsHandled) {
    emulator.displaySegment(25, 8);
    processEvents();
    EXPECT_EQ(differences(picture(), composed({})), 0);
    emulator.displaySegment(29, 0);
    EXPECT_EQ(differences(picture(), composed({})), 0);
    processEvents();
    EXPECT_EQ(differences(picture(), composed(digit(3, kEight))), 0);
}

// The stroke names of a digit 0..9.
std::initializer_list<const char*> strokesOf(int digitValue) {
    static const std::initializer_list<const char*> strokes[] = {kZero, kOne, kTwo, kThree, kFour,
                                                                 kFive, kSix, kSeven, kEight, kNine};
    return strokes[digitValue];
}

// The strokes of a whole number of up to four digits, right-aligned.
std::vector<std::string> wholeNumber(int value) {
    std::vector<std::string> files;
    const std::string digits = std::to_string(value);
    const int first = 4 - static_cast<int>(digits.size());
    for (std::size_t i = 0; i < digits.size() && i < 4; ++i) {
        const auto more = digit(first + static_cast<int>(i), strokesOf(digits[i] - '0'));
        files.insert(files.end(), more.begin(), more.end());
    }
    return files;
}

// A running program counts on the display from the engine's own thread;
// the view follows through the display events alone.
TEST_F(RcxLcdViewTest, FollowsTheCountOfARunningProgram) {
    ASSERT_EQ(emulator.load(VANDU_EXAMPLES_DIR "/LcdCounter.emu"), EmulatorState::ProgramLoaded);
    emulator.start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<int> numbersSeen;
    while (numbersSeen.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        processEvents();
        const DisplayState display = emulator.copyDisplay();
        if (display.number == DisplayState::kNoNumber || display.number < 1) continue;
        const int number = static_cast<int>(display.number);
        if (!numbersSeen.empty() && numbersSeen.back() == number) continue;
        std::vector<std::string> overlays = wholeNumber(number);
        if (display.programNumber != DisplayState::kNoProgramNumber) {
            const auto place = program(strokesOf(display.programNumber % 10));
            overlays.insert(overlays.end(), place.begin(), place.end());
        }
        // The counter holds each number for 200 ms: the picture catches up
        // within that time once the event is handled.
        if (differences(picture(), composed(overlays)) == 0) numbersSeen.push_back(number);
    }
    EXPECT_EQ(numbersSeen.size(), 3u);
    emulator.stop();
}

// The display's picture of a fresh view, made with the working folder and
// the media folder as given.
wxImage freshPicture(const wxString& workingFolder, const std::string& media) {
    const wxString before = wxGetCwd();
    useMediaFolder(media);
    EXPECT_TRUE(wxSetWorkingDirectory(workingFolder));
    Emulator emulator;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "RCX display");
    auto* view = new RcxLcdView(frame, emulator);
    emulator.displaySegment(29, 0);
    processEvents();
    const wxImage picture = view->workingBitmap().ConvertToImage();
    delete frame;
    wxSetWorkingDirectory(before);
    useMediaFolder("");
    return picture;
}

bool uniformGrey(const wxImage& picture) {
    const unsigned char grey = picture.GetRed(0, 0);
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            if (picture.GetRed(x, y) != grey || picture.GetGreen(x, y) != grey || picture.GetBlue(x, y) != grey)
                return false;
    return true;
}

// Run from a folder without the pictures (the caches already hold the
// overlays of the tests above, but the background is read per view): the
// pictures come from the media folder when one is known, else the view
// still builds and draws a blank display.
TEST(RcxLcdViewPictures, AnotherWorkingFolderTakesThePicturesFromTheMediaFolderElseDrawsABlankDisplay) {
    const wxString media = wxGetCwd();
    const wxImage reference = freshPicture(media, "");
    ASSERT_EQ(reference.GetSize(), wxSize(RcxLcdView::kWidth, RcxLcdView::kHeight));
    ASSERT_FALSE(uniformGrey(reference));

    const wxImage fromMedia = freshPicture("/", media.utf8_string());
    ASSERT_EQ(fromMedia.GetSize(), reference.GetSize());
    EXPECT_EQ(0, std::memcmp(fromMedia.GetData(), reference.GetData(),
                             static_cast<std::size_t>(reference.GetWidth() * reference.GetHeight() * 3)));

    const wxImage blank = freshPicture("/", "");
    ASSERT_EQ(blank.GetSize(), reference.GetSize());
    EXPECT_TRUE(uniformGrey(blank));
}

}  // namespace
}  // namespace vandu
