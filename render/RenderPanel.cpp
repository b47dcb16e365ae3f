#include "render/RenderPanel.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/toplevel.h>

#include "render/KeyCode.h"

namespace vandu {

// Searches only top and the windows below it; null when none has the name.
wxWindow* RenderPanel::find(wxWindow& top) { return wxWindow::FindWindowByName(panelName, &top); }

RenderPanel::RenderPanel(wxWindow& panel) : panel_(&panel) {
    // The engine draws into a child window; the toolkit must not paint over it.
    panel.SetBackgroundStyle(wxBG_STYLE_PAINT);
    panel.Bind(wxEVT_PAINT, &RenderPanel::onPaint, this);
    panel.Bind(wxEVT_SIZE, &RenderPanel::onSize, this);
    panel.Bind(wxEVT_KEY_DOWN, &RenderPanel::onKeyDown, this);
    panel.Bind(wxEVT_KEY_UP, &RenderPanel::onKeyUp, this);
    panel.Bind(wxEVT_MOTION, &RenderPanel::onMouse, this);
    panel.Bind(wxEVT_LEFT_DOWN, &RenderPanel::onMouse, this);
    panel.Bind(wxEVT_LEFT_UP, &RenderPanel::onMouse, this);
    panel.Bind(wxEVT_RIGHT_DOWN, &RenderPanel::onMouse, this);
    panel.Bind(wxEVT_RIGHT_UP, &RenderPanel::onMouse, this);
    panel.Bind(wxEVT_MIDDLE_DOWN, &RenderPanel::onMouse, this);
    panel.Bind(wxEVT_MIDDLE_UP, &RenderPanel::onMouse, this);
    panel.Bind(wxEVT_MOUSEWHEEL, &RenderPanel::onMouse, this);
    panel.Bind(wxEVT_SET_FOCUS, &RenderPanel::onFocusGained, this);
    panel.Bind(wxEVT_KILL_FOCUS, &RenderPanel::onFocusLost, this);
    if (wxWindow* frame = wxGetTopLevelParent(&panel)) {
        frame_ = frame;
        frame->Bind(wxEVT_ICONIZE, &RenderPanel::onIconize, this);
    }
    const wxSize now = panel.GetClientSize();
    input_.setSize(now.GetWidth(), now.GetHeight());
    input_.setWindowActive(panel.IsShownOnScreen());
    input_.setFocused(wxWindow::FindFocus() == &panel);
}

RenderPanel::~RenderPanel() {
    if (frame_) frame_->Unbind(wxEVT_ICONIZE, &RenderPanel::onIconize, this);
    wxWindow* panel = panel_.get();
    if (panel == nullptr) return;
    panel->Unbind(wxEVT_PAINT, &RenderPanel::onPaint, this);
    panel->Unbind(wxEVT_SIZE, &RenderPanel::onSize, this);
    panel->Unbind(wxEVT_KEY_DOWN, &RenderPanel::onKeyDown, this);
    panel->Unbind(wxEVT_KEY_UP, &RenderPanel::onKeyUp, this);
    for (wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
                             wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MOUSEWHEEL})
        panel->Unbind(wxEventTypeTag<wxMouseEvent>(type), &RenderPanel::onMouse, this);
    panel->Unbind(wxEVT_SET_FOCUS, &RenderPanel::onFocusGained, this);
    panel->Unbind(wxEVT_KILL_FOCUS, &RenderPanel::onFocusLost, this);
}

// Returns 0 when there is no X11 window to offer: the panel is gone, has no widget, or runs on
// another display system such as Wayland.
unsigned long RenderPanel::nativeHandle() {
    wxWindow* panel = panel_.get();
    if (panel == nullptr) return 0;
    auto* widget = static_cast<GtkWidget*>(panel->GetHandle());
    if (widget == nullptr) return 0;
    // A GTK widget has no window of its own kind to ask for until it is realized, which may not
    // have happened before the panel is first shown.
    gtk_widget_realize(widget);
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return 0;
    // The engine opens its own connection to the X server: the window must
    // exist there before the engine makes its child.
    gdk_display_sync(gdk_window_get_display(window));
    return static_cast<unsigned long>(gdk_x11_window_get_xid(window));
}

wxSize RenderPanel::size() const {
    const InputSnapshot now = input_.snapshot();
    return {now.width, now.height};
}

void RenderPanel::onPaint(wxPaintEvent&) {
    wxPaintDC dc(panel_.get());  // validates the region; the engine draws the content
}

void RenderPanel::onSize(wxSizeEvent& event) {
    if (wxWindow* panel = panel_.get()) {
        // The client area is what the engine's child window fills; the size in the event could
        // include borders.
        const wxSize now = panel->GetClientSize();
        input_.setSize(now.GetWidth(), now.GetHeight());
    }
    event.Skip();
}

void RenderPanel::onKeyDown(wxKeyEvent& event) {
    // A held key repeats its key-down events: only the first one is a press.
    // (Told by the key state, not by the event's repeat flag, which the
    // toolkit leaves unset in events it did not make itself.)
    const KeyCode key = keyCodeFromWx(event.GetKeyCode());
    if (!input_.snapshot().isKeyDown(key)) input_.keyDown(key);
    event.Skip();
}

void RenderPanel::onKeyUp(wxKeyEvent& event) {
    // Uses the same key mapping as onKeyDown(), so the release clears the key that the press set.
    input_.keyUp(keyCodeFromWx(event.GetKeyCode()));
    event.Skip();
}

void RenderPanel::onMouse(wxMouseEvent& event) {
    if (event.GetEventType() == wxEVT_MOUSEWHEEL) {
        // Converts rotation into whole notches: with a delta of 120, a rotation of 120 gives 1,
        // -240 gives -2 and 60 gives 0. A delta of zero counts as no turn and avoids the division.
        input_.wheelTurned(event.GetWheelDelta() != 0 ? event.GetWheelRotation() / event.GetWheelDelta() : 0);
    } else {
        input_.mouseMoved(event.GetX(), event.GetY());
        // The state of all three buttons is taken from every event that is not a wheel turn,
        // motion included, so a release missed outside the panel is made good by the next such
        // event.
        input_.buttonChanged(0, event.LeftIsDown());
        input_.buttonChanged(1, event.RightIsDown());
        input_.buttonChanged(2, event.MiddleIsDown());
    }
    // A click into the view gives it the keyboard.
    if (event.ButtonDown() && panel_) panel_->SetFocus();
    event.Skip();
}

void RenderPanel::onFocusGained(wxFocusEvent& event) {
    input_.setFocused(true);
    event.Skip();
}

void RenderPanel::onFocusLost(wxFocusEvent& event) {
    input_.setFocused(false);
    event.Skip();
}

void RenderPanel::onIconize(wxIconizeEvent& event) {
    // The same flag the constructor set from the panel's visibility: minimizing clears it and
    // restoring sets it again.
    input_.setWindowActive(!event.IsIconized());
    event.Skip();
}

}  // namespace vandu
