#pragma once

#include <wx/dialog.h>

#include <memory>
#include <string>

class wxCommandEvent;
class wxTextCtrl;

namespace vandu {

class MessageSink;
class WorldSettings;

// Edits a simulation's world in place: the terrain configuration file (only
// for a new simulation) and the gravity. Run modally; Done ends it with 0
// after writing the gravity back.
class WorldSettingsDialog : public wxDialog {
public:
    WorldSettingsDialog(wxWindow* parent, WorldSettings& world, bool terrainChangeable);
    ~WorldSettingsDialog() override;

    // Where the messages go; a modal box by default.
    void setMessageSink(MessageSink& sink) { messages_ = &sink; }

protected:
    // Asks the user for a terrain configuration file; false when cancelled.
    virtual bool chooseTerrainFile(std::string& path);

private:
    void showWorld();
    void onChooseTerrain(wxCommandEvent& event);
    void onRestoreDefaults(wxCommandEvent& event);
    void onDone(wxCommandEvent& event);

    WorldSettings* world_;
    bool terrainChangeable_;
    std::unique_ptr<MessageSink> messageBoxes_;
    MessageSink* messages_;
    wxTextCtrl* terrainField_ = nullptr;
    wxTextCtrl* gravityFields_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace vandu
