#pragma once

#include "gui/EmulatorEventPoster.h"
#include "rcx/DisplayState.h"

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <functional>
#include <string>
#include <vector>

class wxMemoryDC;

namespace vandu {

class Emulator;

// Shows a robot's RCX display: a background picture with the pictures of
// the shown segments and of the number's digit strokes laid over it. Every
// picture covers the whole display, with only its own mark opaque. The
// pictures are read from "images/lcd_components/" relative to the working
// directory, else below the media folder. GUI thread only; the Emulator's display event triggers a
// redraw.
//
// Below the display lie the brick's four keys, On-Off, View, Prgm and Run:
// pressing the left mouse button on one holds that key of the Emulator until
// the button is released or the pointer leaves the view.
class RcxLcdView : public wxPanel {
public:
    static constexpr int kWidth = 230;
    static constexpr int kHeight = 83;
    static constexpr int kKeyStripHeight = 28;
    // The display with the keys under it.
    static constexpr int kViewHeight = kHeight + kKeyStripHeight;

    RcxLcdView(wxWindow* parent, Emulator& emulator, wxWindowID id = wxID_ANY,
               const wxPoint& position = wxPoint(0, 0), const wxSize& size = wxSize(kWidth, kViewHeight));
    ~RcxLcdView() override;
    RcxLcdView(const RcxLcdView&) = delete;
    RcxLcdView& operator=(const RcxLcdView&) = delete;

    // Composes the picture from the Emulator's current display state and
    // repaints.
    void refreshDisplay();
    // The picture of the last refresh.
    const wxBitmap& workingBitmap() const { return workingBitmap_; }

    // The program number's place, after the main number's four.
    static constexpr int kProgramPlace = 4;

    // The picture files of a segment index (empty outside 0..22), of the
    // minus sign, and the stroke files of a character in a digit place: 0..3
    // for the main number, kProgramPlace for the program number (a digit,
    // '-' for a dash across the place, '.' for the point after a place;
    // empty for anything else), relative to the working directory.
    static std::string segmentImagePath(int segment);
    static std::string signImagePath();
    static std::vector<std::string> characterImagePaths(char character, int position);

    // Where each key is drawn, and the key (an RcxButton bit) at a point of
    // the view, 0 for none.
    static wxRect keyRect(unsigned key);
    static unsigned keyAt(const wxPoint& point);
    // The key the mouse holds down, 0 for none.
    unsigned heldKey() const { return heldKey_; }
    // Told of each key the mouse presses, after the Emulator holds it: the
    // brick's own meaning of a key (Run starts the loaded program) lies
    // outside the program.
    using KeyPressed = std::function<void(unsigned key)>;
    void setKeyPressed(KeyPressed told) { keyPressed_ = std::move(told); }

private:
    void onDisplayEvent(wxCommandEvent& event);
    void onPaint(wxPaintEvent& event);
    void drawNumbers(wxMemoryDC& dc, const DisplayState& display);
    void drawKeys(wxDC& dc) const;
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void releaseHeldKey();

    Emulator& emulator_;
    EmulatorEventPoster poster_;
    wxBitmap backgroundBitmap_;
    wxBitmap workingBitmap_;
    unsigned heldKey_ = 0;
    KeyPressed keyPressed_;
};

}  // namespace vandu
