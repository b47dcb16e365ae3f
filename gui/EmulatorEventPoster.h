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
// of times a second, so at most one event of each kind is on its way at a
// time, and at most one of each kind is handled per turn of the event loop:
// posts while one is on its way add nothing, and posts after the target got
// it are answered by a single new event once the event loop went idle. The
// target's handler therefore takes everything new at once (all log lines,
// the current display). The event does not travel on to the target's
// parents, so a view and the panel around it each see only their own. The
// owner unsubscribes the poster before the target goes away; events still
// waiting go with the poster.
class EmulatorEventPoster : public wxEvtHandler, public EmulatorListener {
public:
    explicit EmulatorEventPoster(wxEvtHandler& target);
    ~EmulatorEventPoster() override;
    EmulatorEventPoster(const EmulatorEventPoster&) = delete;
    EmulatorEventPoster& operator=(const EmulatorEventPoster&) = delete;

    void post(EmulatorEvent event) override;

    static wxEventType eventType(EmulatorEvent event);

private:
    // Where each kind of event is: none on its way; queued; handled in this
    // turn of the event loop; handled, and posted again since.
    enum Stage : int { kNone, kQueued, kHandled, kHandledPostedAgain };

    void queue(EmulatorEvent event);
    void onQueued(wxCommandEvent& event);
    void onIdle(wxIdleEvent& event);

    wxEvtHandler& target_;
    std::array<std::atomic<int>, 3> stages_{};
};

}  // namespace vandu
