#include "gui/EmulatorEventPoster.h"

namespace vandu {

wxDEFINE_EVENT(EVT_EMULATOR_LOG, wxCommandEvent);
wxDEFINE_EVENT(EVT_EMULATOR_STATE, wxCommandEvent);
wxDEFINE_EVENT(EVT_EMULATOR_DISPLAY, wxCommandEvent);

wxEventType EmulatorEventPoster::eventType(EmulatorEvent event) {
    switch (event) {
    case EmulatorEvent::Log: return EVT_EMULATOR_LOG;
    case EmulatorEvent::State: return EVT_EMULATOR_STATE;
    case EmulatorEvent::Display: return EVT_EMULATOR_DISPLAY;
    }
    return wxEVT_NULL;
}

void EmulatorEventPoster::post(EmulatorEvent event) {
    // wxQueueEvent takes its own lock and owns the event from here on; the
    // event carries no data that the GUI thread could share with this one.
    auto* queued = new wxCommandEvent(eventType(event));
    queued->StopPropagation();
    wxQueueEvent(&target_, queued);
}

}  // namespace vandu
