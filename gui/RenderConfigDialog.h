#pragma once

#include <wx/dialog.h>

#include <string>

class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxGrid;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

namespace vandu {

struct RenderConfiguration;
class RenderSystemChoice;

// The preferences: the 3D engine's render system and its options, the
// leJOS folder and the javac program the build tools use, and the loaded
// sensor plug-ins. Run modally; OK hands the render choice to the
// 3D side and writes both paths to the configuration store, Cancel writes
// nothing (render choices already made stay in the 3D side's render
// configuration).
class RenderConfigDialog : public wxDialog {
public:
    RenderConfigDialog(wxWindow* parent, RenderSystemChoice& renderSystems);

    // The plug-in table (null when the layout has no place for it).
    wxGrid* pluginGrid() const { return pluginGrid_; }

protected:
    // Ask the user for the javac program / the leJOS folder, starting from
    // the current text; false when cancelled.
    virtual bool chooseJavac(std::string& path);
    virtual bool chooseLejosHome(std::string& folder);

private:
    void showPaths();
    void createPluginGrid();
    void showOptionList();
    void onRenderSystem(wxCommandEvent& event);
    void onOption(wxCommandEvent& event);
    void onOptionValue(wxCommandEvent& event);
    void onChooseJavac(wxCommandEvent& event);
    void onChooseLejosHome(wxCommandEvent& event);
    void onOk(wxCommandEvent& event);
    void onCancel(wxCommandEvent& event);
    void finish(int result);

    wxListBox* optionList_ = nullptr;
    wxChoice* renderSystemChoice_ = nullptr;
    wxChoice* valueChoice_ = nullptr;
    wxStaticText* optionLabel_ = nullptr;
    RenderSystemChoice& renderSystems_;
    RenderConfiguration* renderConfig_ = nullptr;
    wxTextCtrl* lejosHomeField_ = nullptr;
    wxTextCtrl* javacField_ = nullptr;
    wxCheckBox* strictLinkBox_ = nullptr;
    wxGrid* pluginGrid_ = nullptr;
};

}  // namespace vandu
