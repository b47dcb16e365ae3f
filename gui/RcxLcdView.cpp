/*
 * Composes a robot's display into one bitmap and draws four clickable keys beneath it. A display
 * event from the Emulator leads to refreshDisplay, which copies the display state, lays the
 * matching overlay pictures on a fresh copy of the background and keeps the result in
 * workingBitmap_. Painting only copies that bitmap to the window and adds the keys, so a key press
 * needs no new composition. The mouse handlers share heldKey_ and hold at most one key at a time.
 * Overlay pictures come from caches shared by all views.
 */
#include "gui/RcxLcdView.h"

#include "base/MediaPaths.h"

#include "rcx/Emulator.h"
#include "rcx/LcdNumberLayout.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/imaggif.h>
#include <wx/log.h>

#include <array>
#include <map>

namespace vandu {
namespace {

// Ends in a slash because file names are appended to it directly.
const char* const kImageFolder = "images/lcd_components/";
constexpr int kPositions = 4;
// Every overlay picture is drawn this far right of the background.
constexpr int kOverlayShiftX = 2;

// The position in this table is the index into DisplayState::segments, so reordering it changes
// which picture a segment lights. Indices 1 and 2 share a picture, as do 18 and 19. ImageCaches
// repeats the size 23 and must grow with it.
const std::array<const char*, 23> kSegmentImages = {
    "STANDING.GIF",          "SENSOR_1_VIEW.GIF",  "SENSOR_1_VIEW.GIF",  "SENSOR_1_ACTIVE.GIF",
    "SENSOR_2_VIEW.GIF",     "SENSOR_2_ACTIVE.GIF", "SENSOR_3_VIEW.GIF", "SENSOR_3_ACTIVE.GIF",
    "MOTOR_A_VIEW.GIF",      "MOTOR_A_REV.GIF",    "MOTOR_A_FWD.GIF",    "MOTOR_B_VIEW.GIF",
    "MOTOR_B_REV.GIF",       "MOTOR_B_FWD.GIF",    "MOTOR_C_VIEW.GIF",   "MOTOR_C_REV.GIF",
    "MOTOR_C_FWD.GIF",       "DATALOG.GIF",        "DOWNLOAD_TOP_LEFT.GIF", "DOWNLOAD_TOP_LEFT.GIF",
    "BATTERY_1.GIF",         "RANGE_SHORT.GIF",    "RANGE_LONG.GIF"};

// The strokes of each digit, as suffixes of "LCD_DECIMAL_<position>".
const std::array<std::vector<const char*>, 10> kDigitStrokes = {{
    {"_TOP.GIF", "_TOP_LEFT.GIF", "_TOP_RIGHT.GIF", "_BOTTOM_LEFT.GIF", "_BOTTOM_RIGHT.GIF", "_BOTTOM.GIF"},
    {"_BOTTOM_RIGHT.GIF", "_TOP_RIGHT.GIF"},
    {"_TOP.GIF", "_TOP_RIGHT.GIF", "_MIDDLE.GIF", "_BOTTOM_LEFT.GIF", "_BOTTOM.GIF"},
    {"_TOP.GIF", "_TOP_RIGHT.GIF", "_MIDDLE.GIF", "_BOTTOM_RIGHT.GIF", "_BOTTOM.GIF"},
    {"_TOP_RIGHT.GIF", "_TOP_LEFT.GIF", "_MIDDLE.GIF", "_BOTTOM_RIGHT.GIF"},
    {"_TOP.GIF", "_TOP_LEFT.GIF", "_MIDDLE.GIF", "_BOTTOM_RIGHT.GIF", "_BOTTOM.GIF"},
    {"_TOP_LEFT.GIF", "_MIDDLE.GIF", "_BOTTOM_RIGHT.GIF", "_BOTTOM_LEFT.GIF", "_BOTTOM.GIF"},
    {"_TOP.GIF", "_BOTTOM_RIGHT.GIF", "_TOP_RIGHT.GIF"},
    {"_TOP.GIF", "_TOP_LEFT.GIF", "_TOP_RIGHT.GIF", "_MIDDLE.GIF", "_BOTTOM_LEFT.GIF", "_BOTTOM_RIGHT.GIF",
     "_BOTTOM.GIF"},
    {"_TOP.GIF", "_TOP_LEFT.GIF", "_TOP_RIGHT.GIF", "_MIDDLE.GIF", "_BOTTOM_RIGHT.GIF"},
}};

// wxImage takes ownership of the handler. The lookup keeps a second one from being registered on
// later calls.
void ensureGifHandler() {
    if (wxImage::FindHandler(wxBITMAP_TYPE_GIF) == nullptr) wxImage::AddHandler(new wxGIFHandler);
}

// A picture scaled to the display's size; an empty image when the file
// cannot be read (quietly: a missing picture must not pop up a log window).
// The pictures are named relative to the working folder; a program started
// from another folder finds them below the media folder instead.
wxImage loadScaled(const std::string& relative, wxBitmapType type) {
    ensureGifHandler();
    // The media folder is used only when the relative file is absent and a media folder is known;
    // otherwise the relative path stands, even if nothing is there.
    const std::string path = wxFileExists(relative) || mediaFolder().empty() ? relative : mediaPath(relative);
    wxImage image;
    wxLogNull quiet;
    // The load happens inside this condition, so a missing file skips it and leaves the image
    // empty. A picture that already measures 230 by 83 is not rescaled.
    if (wxFileExists(path) && image.LoadFile(path, type) && image.IsOk() &&
        (image.GetWidth() != RcxLcdView::kWidth || image.GetHeight() != RcxLcdView::kHeight)) {
        image.Rescale(RcxLcdView::kWidth, RcxLcdView::kHeight);
    }
    return image;
}

// The pictures all views share, read on first use and kept for the life of
// the process. GUI thread only.
struct ImageCaches {
    std::array<wxImage, 23> segments;
    // Tells "not tried yet" from "tried and failed": a failed load leaves an invalid image, and
    // without the flag its file would be read again at every redraw.
    std::array<bool, 23> segmentLoaded{};
    // Keyed by picture path. References into a std::map stay valid as entries are added, so
    // characterImage can return one.
    std::map<std::string, wxImage> characters;
};

ImageCaches& caches() {
    // Never deleted, so no image destructor runs during static destruction, when wxWidgets may
    // already have shut down.
    static ImageCaches* const shared = new ImageCaches;
    return *shared;
}

// The segment must be 0..22: it indexes the cache arrays unchecked. refreshDisplay loops over just
// that range.
const wxImage& segmentImage(int segment) {
    ImageCaches& all = caches();
    const auto index = static_cast<std::size_t>(segment);
    if (!all.segmentLoaded[index]) {
        all.segments[index] = loadScaled(RcxLcdView::segmentImagePath(segment), wxBITMAP_TYPE_ANY);
        all.segmentLoaded[index] = true;
    }
    return all.segments[index];
}

const wxImage& characterImage(const std::string& path) {
    std::map<std::string, wxImage>& all = caches().characters;
    auto found = all.find(path);
    // A failed load is stored as an empty image too, so a missing stroke file is looked for once
    // and not at each redraw.
    if (found == all.end()) found = all.emplace(path, loadScaled(path, wxBITMAP_TYPE_ANY)).first;
    return found->second;
}

// Copies the picture's opaque pixels onto the picture being composed.
void drawOverlay(wxMemoryDC& dc, const wxImage& image) {
    // A picture that could not be loaded is left out, and the rest of the display still appears.
    if (!image.IsOk()) return;
    // The last argument turns on transparency; without it each overlay would cover everything
    // drawn before it.
    dc.DrawBitmap(wxBitmap(image), kOverlayShiftX, 0, true);
}

// The keys under the display, left to right as on the brick's face.
struct Key {
    unsigned bit;
    const char* label;
    wxColour colour;
};

const std::array<Key, 4>& keys() {
    // The order decides the place on screen, since keyRect derives a key's x from its index here.
    static const std::array<Key, 4> all = {{
        {kButtonOnOff, "On-Off", wxColour(196, 40, 36)},
        {kButtonView, "View", wxColour(40, 40, 40)},
        {kButtonPrgm, "Prgm", wxColour(128, 128, 128)},
        {kButtonRun, "Run", wxColour(40, 150, 60)},
    }};
    return all;
}

// Must stay within a slot of kWidth / 4 = 57 pixels, or neighbouring keys would overlap.
constexpr int kKeyWidth = 50;
constexpr int kKeyHeight = 20;

// Stands in for a background picture that cannot be read.
wxBitmap blankPicture() {
    wxBitmap blank(RcxLcdView::kWidth, RcxLcdView::kHeight);
    wxMemoryDC dc(blank);
    dc.SetBackground(*wxLIGHT_GREY_BRUSH);
    dc.Clear();
    // Releases the bitmap from the DC before it is handed out; a bitmap should not be used
    // elsewhere while still selected.
    dc.SelectObject(wxNullBitmap);
    return blank;
}

}  // namespace

std::string RcxLcdView::segmentImagePath(int segment) {
    if (segment < 0 || segment >= static_cast<int>(kSegmentImages.size())) return std::string();
    return std::string(kImageFolder) + kSegmentImages[static_cast<std::size_t>(segment)];
}

std::string RcxLcdView::signImagePath() { return std::string(kImageFolder) + "LCD_SIGNED.GIF"; }

// Builds one path per stroke. For example, '7' at place 2 gives LCD_DECIMAL_2_TOP.GIF,
// LCD_DECIMAL_2_BOTTOM_RIGHT.GIF and LCD_DECIMAL_2_TOP_RIGHT.GIF in the image folder; at
// kProgramPlace the stem is LCD_PROGRAM instead. A blank place yields no paths, so nothing is
// drawn there.
std::vector<std::string> RcxLcdView::characterImagePaths(char character, int position) {
    std::vector<std::string> paths;
    if (position < 0 || position > kProgramPlace) return paths;
    const std::string stroke = std::string(kImageFolder) +
                               (position == kProgramPlace ? std::string("LCD_PROGRAM")
                                                          : "LCD_DECIMAL_" + std::to_string(position));
    if (character >= '0' && character <= '9') {
        for (const char* suffix : kDigitStrokes[static_cast<std::size_t>(character - '0')])
            paths.push_back(stroke + suffix);
    } else if (character == '.' && position != kProgramPlace) {
        paths.push_back(stroke + "_DOT.GIF");
    } else if (character == '-') {
        paths.push_back(stroke + "_MIDDLE.GIF");
    }
    return paths;
}

// Centres the key in its slot. For View, index 1: the slot is 230 / 4 = 57, x = 57 + (57 - 50) / 2
// = 60 and y = 83 + (28 - 20) / 2 = 87. An unknown key gives an empty rectangle.
wxRect RcxLcdView::keyRect(unsigned key) {
    const int slot = kWidth / static_cast<int>(keys().size());
    for (std::size_t i = 0; i < keys().size(); ++i) {
        if (keys()[i].bit != key) continue;
        const int x = static_cast<int>(i) * slot + (slot - kKeyWidth) / 2;
        return wxRect(x, kHeight + (kKeyStripHeight - kKeyHeight) / 2, kKeyWidth, kKeyHeight);
    }
    return wxRect();
}

// Tests the same rectangles that drawKeys paints, so the clickable area follows the drawing. The
// gaps between keys count as no key.
unsigned RcxLcdView::keyAt(const wxPoint& point) {
    for (const Key& key : keys()) {
        if (keyRect(key.bit).Contains(point)) return key.bit;
    }
    return 0;
}

RcxLcdView::RcxLcdView(wxWindow* parent, Emulator& emulator, wxWindowID id, const wxPoint& position,
                       const wxSize& size)
    : wxPanel(parent, id, position, size), emulator_(emulator), poster_(*this) {
    emulator_.subscribe(&poster_, kDisplayEventKind);
    Bind(EVT_EMULATOR_DISPLAY, &RcxLcdView::onDisplayEvent, this);
    Bind(wxEVT_PAINT, &RcxLcdView::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &RcxLcdView::onLeftDown, this);
    // The second press of a fast double click arrives as this event instead of a left-down;
    // unbound, that press would be lost.
    Bind(wxEVT_LEFT_DCLICK, &RcxLcdView::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &RcxLcdView::onLeftUp, this);
    Bind(wxEVT_LEAVE_WINDOW, &RcxLcdView::onLeave, this);
    const wxImage background = loadScaled(std::string(kImageFolder) + "LCD.GIF", wxBITMAP_TYPE_GIF);
    backgroundBitmap_ = background.IsOk() ? wxBitmap(background) : blankPicture();
    workingBitmap_ = wxBitmap(kWidth, kHeight);
    // Shows the current state at once, without waiting for the first display event.
    refreshDisplay();
}

RcxLcdView::~RcxLcdView() {
    // A key held when the view goes would stay held for good.
    releaseHeldKey();
    // After this no engine thread posts to this window; events already
    // queued die with it.
    emulator_.unsubscribe(&poster_);
}

void RcxLcdView::onLeftDown(wxMouseEvent& event) {
    const unsigned key = keyAt(event.GetPosition());
    // Pressing the key already held changes nothing, so the Emulator gets no second press without
    // a release.
    if (key != 0 && key != heldKey_) {
        // Releases any other key first, because heldKey_ can remember only one to release later.
        releaseHeldKey();
        heldKey_ = key;
        emulator_.pressButtons(key);
        Refresh(false);
        if (keyPressed_) keyPressed_(key);
    }
    event.Skip();
}

void RcxLcdView::onLeftUp(wxMouseEvent& event) {
    releaseHeldKey();
    event.Skip();
}

// The mouse is not captured, so a button let go outside the view sends no left-up here. Leaving
// therefore counts as a release.
void RcxLcdView::onLeave(wxMouseEvent& event) {
    releaseHeldKey();
    event.Skip();
}

void RcxLcdView::releaseHeldKey() {
    // Makes the call harmless with no key held, so the handlers and the destructor need not check.
    if (heldKey_ == 0) return;
    emulator_.releaseButtons(heldKey_);
    heldKey_ = 0;
    Refresh(false);
}

void RcxLcdView::drawKeys(wxDC& dc) const {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(230, 200, 40)));  // the brick's yellow
    // Drawn with the transparent pen set above, so the strip gets no outline.
    dc.DrawRectangle(0, kHeight, kWidth, kKeyStripHeight);
    dc.SetFont(wxFont(wxFontInfo(8)));
    for (const Key& key : keys()) {
        const wxRect rect = keyRect(key.bit);
        const bool held = heldKey_ == key.bit;
        // A held key shows pressed in: darker and a pixel lower.
        const wxColour face = held ? key.colour.ChangeLightness(60) : key.colour;
        dc.SetPen(wxPen(wxColour(20, 20, 20)));
        dc.SetBrush(wxBrush(face));
        wxRect shape = rect;
        wxRect label = rect;
        if (held) {
            // Takes one pixel off each side: 50 by 20 becomes 48 by 18.
            shape.Deflate(1);
            label.Offset(0, 1);
        }
        dc.DrawRoundedRectangle(shape, 6);
        dc.SetTextForeground(*wxWHITE);
        dc.DrawLabel(key.label, label, wxALIGN_CENTER);
    }
}

void RcxLcdView::refreshDisplay() {
    // GetSubBitmap makes a real copy of the pixels. Plain assignment shares the data by reference,
    // and the overlays could then end up in the background.
    wxBitmap picture = backgroundBitmap_.GetSubBitmap(wxRect(0, 0, kWidth, kHeight));
    {
        wxMemoryDC dc(picture);
        // One copy serves the whole picture, so segments and digits come from the same call.
        const DisplayState display = emulator_.copyDisplay();
        for (int segment = 0; segment < static_cast<int>(kSegmentImages.size()); ++segment) {
            if (display.segments[static_cast<std::size_t>(segment)] == 1) drawOverlay(dc, segmentImage(segment));
        }
        drawNumbers(dc, display);
        // Must come before the bitmap is assigned to workingBitmap_, which shares its data.
        dc.SelectObject(wxNullBitmap);
    }
    workingBitmap_ = picture;
    Refresh(true);
}

// Draws the main number and the program number independently: either may be absent while the other
// shows.
void RcxLcdView::drawNumbers(wxMemoryDC& dc, const DisplayState& display) {
    auto draw = [&](char character, int place) {
        for (const std::string& path : characterImagePaths(character, place)) drawOverlay(dc, characterImage(path));
    };
    if (display.number != DisplayState::kNoNumber) {
        const LcdNumberLayout layout = LcdNumberLayout::ofNumber(display.number, display.decimals);
        if (layout.minus) drawOverlay(dc, characterImage(signImagePath()));
        for (int place = 0; place < LcdNumberLayout::kPlaces; ++place)
            draw(layout.places[static_cast<std::size_t>(place)], place);
        // A negative point means the number has no decimal point; otherwise it is the place whose
        // dot is drawn.
        if (layout.point >= 0) draw('.', layout.point);
    }
    if (display.programNumber != DisplayState::kNoProgramNumber)
        draw(LcdNumberLayout::programCharacter(display.programNumber), kProgramPlace);
}

void RcxLcdView::onDisplayEvent(wxCommandEvent&) { refreshDisplay(); }

void RcxLcdView::onPaint(wxPaintEvent&) {
    // A paint handler must create this DC even if it draws nothing; on Windows the area otherwise
    // stays invalid and paint events keep coming.
    wxPaintDC dc(this);
    if (workingBitmap_.IsOk()) dc.DrawBitmap(workingBitmap_, 0, 0, true);
    // Drawn directly rather than into workingBitmap_, so pressing or releasing a key takes just a
    // repaint.
    drawKeys(dc);
}

}  // namespace vandu
