/*
 * Builds a frame with a vertical or horizontal sizer and pumps events until the window has had
 * time to appear.
 */
#include "tests/support/ViewFrame.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "render/RenderPanel.h"
#include "tests/support/EventPump.h"

namespace vandu::testing {

ViewFrame showViewFrame(const wxSize& size, const MakeWindow& before, int orientation) {
    ViewFrame made;
    made.frame = new wxFrame(nullptr, wxID_ANY, "VANDU", wxPoint(0, 0), size);
    auto* sizer = new wxBoxSizer(orientation);
    if (before) sizer->Add(before(*made.frame), 0, wxEXPAND);
    made.view = new wxPanel(made.frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                            RenderPanel::panelName);
    // Proportion 1 gives the view all the space left over; the window before it has 0 and keeps
    // its own size along the orientation.
    sizer->Add(made.view, 1, wxEXPAND);
    made.frame->SetSizer(sizer);
    made.frame->Show();
    made.frame->Layout();
    pumpEvents(300);
    return made;
}

}  // namespace vandu::testing
