#include "gui/EmulatorEventPoster.h"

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
    if (waiting_[static_cast<std::size_t>(event)].exchange(true, std::memory_order_acq_rel)) return;
    // Queued here rather than at the target, so that the flag is lowered on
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
        // Lowered before the target reads the Emulator: whatever is posted
        // after this point queues a new event, so nothing new goes unseen.
        waiting_[static_cast<std::size_t>(kind)].store(false, std::memory_order_release);
    }
    // A fresh event: the queued one has been through this handler already.
    wxCommandEvent forwarded(event.GetEventType());
    forwarded.StopPropagation();
    target_.ProcessEvent(forwarded);
}

}  // namespace vandu
