#pragma once

#include "model/WorldSettings.h"

#include <wx/dialog.h>

#include <memory>
#include <string>

class wxCommandEvent;
class wxTextCtrl;

namespace vandu {

class MessageSink;

// Edits a simulation's world: the terrain configuration file (only for a
// new simulation) and the gravity. Run modally. The dialog works on a copy:
// Done writes terrain and gravity back and ends it with 0; Cancel (or
// closing it) ends it with wxID_CANCEL and writes nothing.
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
    // What the dialog shows and Done writes: terrain and gravity.
    WorldSettings draft_;
    bool terrainChangeable_;
    std::unique_ptr<MessageSink> messageBoxes_;
    MessageSink* messages_;
    wxTextCtrl* terrainField_ = nullptr;
    wxTextCtrl* gravityFields_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace vandu
