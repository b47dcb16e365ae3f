#pragma once

// The window header first: the weak reference header needs what it brings.
#include <wx/window.h>
#include <wx/weakref.h>

#include "render/InputState.h"

class wxFocusEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxPaintEvent;
class wxSizeEvent;
class wxIconizeEvent;

namespace vandu {

// The wx panel that holds the 3D view ("PANEL_RENDER_WINDOW"), seen from
// the GUI thread: it stops the toolkit painting over the engine's window,
// feeds the panel's keyboard, mouse, focus, activity and size into the
// InputState the render thread reads (the one place that knows whether the
// 3D view has the keyboard focus), and gives the render window its native
// parent.
//
// Attach after the frame is shown and laid out; destroy before the panel.
class RenderPanel {
public:
    static constexpr const char* panelName = "PANEL_RENDER_WINDOW";

    // The panel of that name below `top`, or null.
    static wxWindow* find(wxWindow& top);

    explicit RenderPanel(wxWindow& panel);
    ~RenderPanel();
    RenderPanel(const RenderPanel&) = delete;
    RenderPanel& operator=(const RenderPanel&) = delete;

    // The X11 window id of the panel (realising it), or 0.
    unsigned long nativeHandle();
    wxSize size() const;
    InputState& input() { return input_; }
    wxWindow* window() const { return panel_.get(); }

private:
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onKeyUp(wxKeyEvent& event);
    void onMouse(wxMouseEvent& event);
    void onFocusGained(wxFocusEvent& event);
    void onFocusLost(wxFocusEvent& event);
    void onIconize(wxIconizeEvent& event);

    wxWeakRef<wxWindow> panel_;
    wxWeakRef<wxWindow> frame_;
    InputState input_;
};

}  // namespace vandu
