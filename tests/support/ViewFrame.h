#pragma once

#include <wx/gdicmn.h>

#include <functional>

class wxFrame;
class wxPanel;
class wxWindow;

namespace vandu::testing {

// A shown top-level frame "VANDU" at the screen's corner whose main part is
// the panel the 3D view is made in, named as the render panel looks for it.
// The frame is laid out (the panel has its real size) before it is handed
// back; the window system owns both.
struct ViewFrame {
    wxFrame* frame = nullptr;
    wxPanel* view = nullptr;
};

// Makes the window that goes before the view (a side panel, a notebook), or
// none.
using MakeWindow = std::function<wxWindow*(wxFrame&)>;

// The view fills what that window leaves free, side by side with it along
// the orientation (wxVERTICAL or wxHORIZONTAL).
ViewFrame showViewFrame(const wxSize& size, const MakeWindow& before = {}, int orientation = wxVERTICAL);

}  // namespace vandu::testing
