#include "gui/EmulatorEventPoster.h"

#include <wx/app.h>

namespace vandu {

wxDEFINE_EVENT(EVT_EMULATOR_LOG, wxCommandEvent);
wxDEFINE_EVENT(EVT_EMULATOR_STATE, wxCommandEvent);
wxDEFINE_EVENT(EVT_EMULATOR_DISPLAY, wxCommandEvent);

namespace {

constexpr EmulatorEvent kKinds[] = {EmulatorEvent::Log, EmulatorEvent::State, EmulatorEvent::Display};

}  // namespace

EmulatorEventPoster::EmulatorEventPoster(wxEvtHandler& target) : target_(target) {
    for (wxEventTypeTag<wxCommandEvent> type : {EVT_EMULATOR_LOG, EVT_EMULATOR_STATE, EVT_EMULATOR_DISPLAY})
        Bind(type, &EmulatorEventPoster::onQueued, this);
    if (wxAppConsole* app = wxAppConsole::GetInstance()) app->Bind(wxEVT_IDLE, &EmulatorEventPoster::onIdle, this);
}

EmulatorEventPoster::~EmulatorEventPoster() {
    if (wxAppConsole* app = wxAppConsole::GetInstance()) app->Unbind(wxEVT_IDLE, &EmulatorEventPoster::onIdle, this);
}

wxEventType EmulatorEventPoster::eventType(EmulatorEvent event) {
    switch (event) {
    case EmulatorEvent::Log: return EVT_EMULATOR_LOG;
    case EmulatorEvent::State: return EVT_EMULATOR_STATE;
    case EmulatorEvent::Display: return EVT_EMULATOR_DISPLAY;
    }
    return wxEVT_NULL;
}

void EmulatorEventPoster::post(EmulatorEvent event) {
    std::atomic<int>& stage = stages_[static_cast<std::size_t>(event)];
    int seen = stage.load(std::memory_order_acquire);
    for (;;) {
        if (seen == kQueued || seen == kHandledPostedAgain) return;
        const int next = seen == kNone ? kQueued : kHandledPostedAgain;
        if (stage.compare_exchange_weak(seen, next, std::memory_order_acq_rel)) break;
    }
    if (seen == kNone) queue(event);
}

void EmulatorEventPoster::queue(EmulatorEvent event) {
    // Queued here rather than at the target, so that the stage moves on on
    // the GUI thread just before the target handles the event. wxQueueEvent
    // takes its own lock and owns the event from here on; the event carries
    // no data that the GUI thread could share with this one.
    auto* queued = new wxCommandEvent(eventType(event));
    queued->StopPropagation();
    wxQueueEvent(this, queued);
}

void EmulatorEventPoster::onQueued(wxCommandEvent& event) {
    for (EmulatorEvent kind : kKinds) {
        if (eventType(kind) != event.GetEventType()) continue;
        // Before the target reads the Emulator: whatever is posted from now
        // on is answered by a new event.
        stages_[static_cast<std::size_t>(kind)].store(kHandled, std::memory_order_release);
    }
    // A fresh event: the queued one has been through this handler already.
    wxCommandEvent forwarded(event.GetEventType());
    forwarded.StopPropagation();
    target_.ProcessEvent(forwarded);
}

void EmulatorEventPoster::onIdle(wxIdleEvent& event) {
    event.Skip();
    // The event loop handled everything that was queued. Queuing again only
    // now, and not from the handler, lets it get to the user's input
    // between two events of a program that never stops posting.
    for (EmulatorEvent kind : kKinds) {
        std::atomic<int>& stage = stages_[static_cast<std::size_t>(kind)];
        int seen = stage.load(std::memory_order_acquire);
        if (seen == kHandled && stage.compare_exchange_strong(seen, kNone, std::memory_order_acq_rel)) continue;
        if (seen == kHandledPostedAgain) {
            stage.store(kQueued, std::memory_order_release);
            queue(kind);
        }
    }
}

}  // namespace vandu
