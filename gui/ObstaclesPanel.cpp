/*
 * Shows a row of picture buttons, one per obstacle template of the library, and tells the
 * controller which template the user picked. createButtons() builds the row once; refresh() then
 * follows the controller's state, showing the panel and enabling the buttons only in Ready. The
 * choice itself lives in the controller, while selected_ just remembers which button is
 * highlighted. Buttons lead to their templates through client data, and buttonFor() searches the
 * other way.
 */
#include "gui/ObstaclesPanel.h"

#include "model/ControllerState.h"
#include "model/Obstacle.h"
#include "model/ObstacleLibrary.h"
#include "model/ControllerCore.h"

#include <wx/bmpbuttn.h>
#include <wx/clntdata.h>
#include <wx/image.h>
#include <wx/sizer.h>

namespace vandu {
namespace {

// What a button carries: the template it stands for (owned by the library).
class TemplateData : public wxClientData {
public:
    explicit TemplateData(const Obstacle* obstacleTemplate) : obstacleTemplate_(obstacleTemplate) {}
    const Obstacle* obstacleTemplate() const { return obstacleTemplate_; }

private:
    const Obstacle* obstacleTemplate_;
};

wxBitmap pictureOf(const Obstacle& obstacleTemplate, int size) {
    if (!obstacleTemplate.picture || !obstacleTemplate.picture->IsOk()) return wxBitmap(size, size);
    // Copies of a wxImage share their data; Rescale() gives this copy data of its own, so the
    // library's picture keeps its size.
    wxImage picture = *obstacleTemplate.picture;
    if (picture.GetWidth() != size || picture.GetHeight() != size) picture.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(picture);
}

}  // namespace

const wxColour ObstaclesPanel::kHighlightColour(88, 88, 88);

ObstaclesPanel::ObstaclesPanel(wxWindow* parent, wxWindowID id, ControllerCore& controller)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel"), controller_(controller) {
    SetLabel("Obstacles");
    controller_.addListener(this);
    // refresh() walks buttons_, so the buttons must exist first.
    createButtons();
    refresh();
}

ObstaclesPanel::~ObstaclesPanel() { controller_.removeListener(this); }

const Obstacle* ObstaclesPanel::templateOf(const wxWindow& button) {
    const auto* data = dynamic_cast<const TemplateData*>(button.GetClientObject());
    return data != nullptr ? data->obstacleTemplate() : nullptr;
}

void ObstaclesPanel::createButtons() {
    // Only addresses are kept, here and in the buttons, so the library's templates must not move
    // or go while the panel lives.
    for (const Obstacle& obstacleTemplate : ObstacleLibrary::instance().templates())
        templates_.push_back(&obstacleTemplate);

    // One row and 0 columns lets the sizer make as many columns as there are items.
    auto* grid = new wxFlexGridSizer(1, 0, 4, 4);
    for (const Obstacle* obstacleTemplate : templates_) {
        auto* button = new wxBitmapButton(this, wxID_ANY, pictureOf(*obstacleTemplate, kPictureSize),
                                          wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
        button->SetMinSize(wxSize(kButtonSize, kButtonSize));
        button->SetSize(kButtonSize, kButtonSize);
        // The button takes ownership and deletes the TemplateData with itself; the template it
        // points to is left alone.
        button->SetClientObject(new TemplateData(obstacleTemplate));
        button->SetToolTip(wxString::FromUTF8(obstacleTemplate->label));
        button->Bind(wxEVT_BUTTON, &ObstaclesPanel::onButton, this);
        grid->Add(button, 0, 0, 0);
        button->Disable();
        buttons_.push_back(button);
        // Read before any highlighting, so that showPlain() can put this colour back.
        buttonColour_ = button->GetBackgroundColour();
    }
    grid->Add(new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE));
    SetSizer(grid);

    // Width beyond the buttons' own: three buttons of 70 pixels, say, would give 40 + 210 = 250.
    minWidth_ = 40;
    for (const wxBitmapButton* button : buttons_) minWidth_ += button->GetSize().GetWidth();
    // back() on an empty vector is undefined, hence the test.
    minHeight_ = buttons_.empty() ? 0 : buttons_.back()->GetSize().GetHeight();
    SetMinSize(wxSize(minWidth_, minHeight_));
    SetSize(minWidth_, minHeight_);
    Layout();
}

void ObstaclesPanel::refresh() {
    ControllerCore& controller = controller_;
    switch (controller.state()) {
    case ControllerState::NoSimulation:
    case ControllerState::Configure:
    case ControllerState::Running:
        for (wxBitmapButton* button : buttons_) {
            showPlain(*button);
            button->Disable();
        }
        // Nothing is highlighted now; back in Ready the highlight follows
        // the controller's chosen template again.
        selected_ = nullptr;
        Hide();
        break;
    case ControllerState::Ready:
        for (wxBitmapButton* button : buttons_) {
            showPlain(*button);
            button->Enable();
        }
        // The highlight follows the template the controller keeps (none
        // after a close).
        selected_ = buttonFor(controller.selectedObstacle());
        if (selected_ != nullptr) highlight(*selected_);
        Show();
        break;
    }
    if (wxWindow* grandParent = GetGrandParent()) {
        // The main frame's host below the 3D view gives its room to the
        // view while there is nothing to place, instead of standing empty.
        if (grandParent->GetName() == "PANEL_OBSTACLES" && grandParent->IsShown() != IsShown()) {
            // Reached only when the host's visibility differs from the panel's, so the outer
            // layout is not redone on each refresh.
            grandParent->Show(IsShown());
            if (wxWindow* view = grandParent->GetParent()) view->Layout();
        }
        if (wxSizer* sizer = grandParent->GetSizer()) sizer->Layout();
    }
    controller.resizeRenderWindow();
}

void ObstaclesPanel::onButton(wxCommandEvent& event) {
    auto* clicked = dynamic_cast<wxBitmapButton*>(event.GetEventObject());
    if (clicked == nullptr) return;
    controller_.setSelectedObstacle(templateOf(*clicked));
    // Old button first, then the new one: a second click on the same button must leave it
    // highlighted.
    if (selected_ != nullptr) showPlain(*selected_);
    selected_ = clicked;
    highlight(*clicked);
    // This is wxWindow's repaint, not refresh() above, which would read the controller's state
    // again.
    Refresh();
}

void ObstaclesPanel::showPlain(wxBitmapButton& button) {
    button.SetWindowStyleFlag(wxBU_AUTODRAW);
    button.SetBackgroundColour(buttonColour_);
}

void ObstaclesPanel::highlight(wxBitmapButton& button) {
    button.SetWindowStyleFlag(wxBORDER_SUNKEN);
    button.SetBackgroundColour(kHighlightColour);
}

wxBitmapButton* ObstaclesPanel::buttonFor(const Obstacle* obstacleTemplate) const {
    if (obstacleTemplate == nullptr) return nullptr;
    // Compared by address, so the controller has to hold the library's own template; an equal copy
    // would match no button.
    for (wxBitmapButton* button : buttons_)
        if (templateOf(*button) == obstacleTemplate) return button;
    return nullptr;
}

}  // namespace vandu
