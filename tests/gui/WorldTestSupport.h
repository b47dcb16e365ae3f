#pragma once

#include "tests/model/RecordingSink.h"
#include "tests/support/EventPump.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <string>
#include <vector>

namespace vandu {
class ControllerOwner;
}  // namespace vandu

namespace vandu::worldtest {

// What a dialog's ShowModal returns when the test's actions left it open.
constexpr int kStillOpen = -77;

// Runs the dialog modally, as the main frame does; the actions run inside
// its modal loop, and a dialog they leave open is then ended with kStillOpen.
inline int runModal(wxDialog& dialog, const std::function<void()>& actions) {
    dialog.CallAfter([&dialog, &actions] {
        actions();
        if (dialog.IsModal()) dialog.EndModal(kStillOpen);
    });
    return dialog.ShowModal();
}

// The control of the layout with that XRC name (null when the layout lacks it).
template <typename Control>
Control* control(wxWindow& window, const char* name) {
    return dynamic_cast<Control*>(window.FindWindow(XRCID(name)));
}

// A press of the named button, as the toolkit delivers it.
inline void click(wxWindow& window, const char* name) {
    wxWindow* button = window.FindWindow(XRCID(name));
    ASSERT_NE(button, nullptr) << name;
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

inline std::string textOf(wxWindow& window, const char* name) {
    const auto* field = control<wxTextCtrl>(window, name);
    if (field == nullptr) return "<no field " + std::string(name) + ">";
    return field->GetValue().utf8_string();
}

inline void type(wxWindow& window, const char* name, const std::string& text) {
    auto* field = control<wxTextCtrl>(window, name);
    ASSERT_NE(field, nullptr) << name;
    field->SetValue(wxString::FromUTF8(text));
}

// Keeps the messages a dialog shows instead of showing them.
using RecordedMessages = testing::RecordingSink;

// The test program's own folder (configuration store, fake programs); the
// media folder is the build's.
const std::string& scratchFolder();

// The simulation controller of a test program of the windows that drive it:
// made on first request as the application makes it, deleted when the
// program ends.
ControllerOwner& controller();

// Runs the toolkit's pending events for a while.
using testing::pumpEvents;

}  // namespace vandu::worldtest

namespace vandu::worldtest {

// Shows the dialog and checks that each named control is on the screen,
// not empty, inside the dialog and clear of the others, so that a person
// can see and reach all of them.
void expectUsableLayout(wxDialog& dialog, const std::vector<const char*>& names);

}  // namespace vandu::worldtest
