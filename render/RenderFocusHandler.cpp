/*
 * Turns the panel's two focus events into one flag for the listener, which is held by reference
 * and so must outlive this handler.
 */
#include "render/RenderFocusHandler.h"

namespace vandu {

RenderFocusHandler::RenderFocusHandler(RenderFocusListener& listener) : listener_(listener) {
    Bind(wxEVT_SET_FOCUS, &RenderFocusHandler::onFocusGained, this);
    Bind(wxEVT_KILL_FOCUS, &RenderFocusHandler::onFocusLost, this);
}

void RenderFocusHandler::onFocusGained(wxFocusEvent& event) {
    listener_.setRenderFocus(true);
    // Skip() passes the event on to the panel's own focus handlers.
    event.Skip();
}

void RenderFocusHandler::onFocusLost(wxFocusEvent& event) {
    listener_.setRenderFocus(false);
    event.Skip();
}

}  // namespace vandu
