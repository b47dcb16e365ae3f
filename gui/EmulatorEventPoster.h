#pragma once

#include "rcx/EmulatorListener.h"

#include <wx/event.h>

#include <array>
#include <atomic>

namespace vandu {

// The events an Emulator sends to its windows, one command event type each.
wxDECLARE_EVENT(EVT_EMULATOR_LOG, wxCommandEvent);
wxDECLARE_EVENT(EVT_EMULATOR_STATE, wxCommandEvent);
wxDECLARE_EVENT(EVT_EMULATOR_DISPLAY, wxCommandEvent);

// Subscribed to an Emulator in place of a window: turns posts, made on
// whichever thread caused them, into wx events that the target handles
// later on the GUI thread. A program may log or refresh its display millions
// of times a second, so at most one event of each kind waits at a time:
// a post while one is waiting adds nothing, and the next post after the
// target got it queues a new one. The target's handler therefore takes
// everything new at once (all log lines, the current display). The event
// does not travel on to the target's parents, so a view and the panel
// around it each see only their own. The owner unsubscribes the poster
// before the target goes away; events still waiting go with the poster.
class EmulatorEventPoster : public wxEvtHandler, public EmulatorListener {
public:
    explicit EmulatorEventPoster(wxEvtHandler& target);
    EmulatorEventPoster(const EmulatorEventPoster&) = delete;
    EmulatorEventPoster& operator=(const EmulatorEventPoster&) = delete;

    void post(EmulatorEvent event) override;

    static wxEventType eventType(EmulatorEvent event);

private:
    void onQueued(wxCommandEvent& event);

    wxEvtHandler& target_;
    // One flag per EmulatorEvent kind: an event of that kind is waiting.
    std::array<std::atomic<bool>, 3> waiting_{};
};

}  // namespace vandu
