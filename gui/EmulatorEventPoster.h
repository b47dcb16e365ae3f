#pragma once

#include "rcx/EmulatorListener.h"

#include <wx/event.h>

namespace vandu {

// The events an Emulator sends to its windows, one command event type each.
wxDECLARE_EVENT(EVT_EMULATOR_LOG, wxCommandEvent);
wxDECLARE_EVENT(EVT_EMULATOR_STATE, wxCommandEvent);
wxDECLARE_EVENT(EVT_EMULATOR_DISPLAY, wxCommandEvent);

// Subscribed to an Emulator in place of a window: turns each post, made on
// whichever thread caused it, into a queued wx event for the target, which
// handles it later on the GUI thread. The event does not travel on to the
// target's parents, so a view and the panel around it each see only their
// own. The owner unsubscribes the poster before the target goes away.
class EmulatorEventPoster : public EmulatorListener {
public:
    explicit EmulatorEventPoster(wxEvtHandler& target) : target_(target) {}
    EmulatorEventPoster(const EmulatorEventPoster&) = delete;
    EmulatorEventPoster& operator=(const EmulatorEventPoster&) = delete;

    void post(EmulatorEvent event) override;

    static wxEventType eventType(EmulatorEvent event);

private:
    wxEvtHandler& target_;
};

}  // namespace vandu
