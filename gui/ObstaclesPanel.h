#pragma once

#include "model/StateListener.h"

#include <wx/colour.h>
#include <wx/panel.h>

#include <vector>

class wxBitmapButton;
class wxCommandEvent;

namespace vandu {

class ControllerCore;
class Obstacle;

// One picture button per obstacle template of the obstacle library. While
// the simulation is Ready the user picks the obstacle to place by clicking
// its button; the controller then adds one obstacle of that kind. Hidden,
// with its buttons disabled, in every other state. Goes before the
// controller it listens to.
class ObstaclesPanel : public wxPanel, public StateListener {
public:
    // The panel's background colour of the chosen button.
    static const wxColour kHighlightColour;
    // Width and height of a button and of the picture on it.
    static constexpr int kButtonSize = 85;
    static constexpr int kPictureSize = 80;

    ObstaclesPanel(wxWindow* parent, wxWindowID id, ControllerCore& controller);
    ~ObstaclesPanel() override;
    ObstaclesPanel(const ObstaclesPanel&) = delete;
    ObstaclesPanel& operator=(const ObstaclesPanel&) = delete;

    // Follows the controller's state.
    void refresh() override;

    const std::vector<wxBitmapButton*>& buttons() const { return buttons_; }
    // The highlighted button, or null.
    wxBitmapButton* selected() const { return selected_; }
    // The template a button stands for (null for anything else).
    static const Obstacle* templateOf(const wxWindow& button);

private:
    void createButtons();
    void onButton(wxCommandEvent& event);
    void showPlain(wxBitmapButton& button);
    void highlight(wxBitmapButton& button);
    wxBitmapButton* buttonFor(const Obstacle* obstacleTemplate) const;

    ControllerCore& controller_;
    wxColour buttonColour_;
    wxBitmapButton* selected_ = nullptr;
    std::vector<const Obstacle*> templates_;
    int minWidth_ = 0;
    int minHeight_ = 0;
    std::vector<wxBitmapButton*> buttons_;
};

}  // namespace vandu
