#pragma once

#include <wx/event.h>

namespace vandu {

// Told when the render panel gains or loses the keyboard focus (the
// simulation controller's setRenderFocus).
class RenderFocusListener {
public:
    virtual ~RenderFocusListener() = default;
    virtual void setRenderFocus(bool focused) = 0;
};

// Pushed onto the render panel: focus gained and lost go to the listener;
// every event also goes on to the panel's other handlers.
class RenderFocusHandler : public wxEvtHandler {
public:
    explicit RenderFocusHandler(RenderFocusListener& listener);

private:
    void onFocusGained(wxFocusEvent& event);
    void onFocusLost(wxFocusEvent& event);

    RenderFocusListener& listener_;
};

}  // namespace vandu
