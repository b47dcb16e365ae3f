/*
 * Edits terrain and gravity in a dialog laid out in XRC and commits both together or neither. The
 * constructor loads the layout, finds the controls, binds the three buttons and fills the fields
 * from a draft copy of the world. Choosing a terrain or restoring the defaults changes the draft,
 * while typed gravity lives only in the text fields until Done parses it. The world is held by
 * pointer and must outlive the dialog.
 */
#include "gui/WorldSettingsDialog.h"

#include "gui/NumberText.h"
#include "model/MessageSink.h"
#include "model/WorldSettings.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

namespace vandu {
namespace {

// Both arrays run in the order x, y, z, the same index that gravityFields_ uses.
const char* const kGravityNames[3] = {"Gravity X", "Gravity Y", "Gravity Z"};
const char* const kGravityFields[3] = {"TEXT_WORLD_GRAVITY_X", "TEXT_WORLD_GRAVITY_Y", "TEXT_WORLD_GRAVITY_Z"};

// Each message as a modal box over the dialog.
class MessageBoxes : public MessageSink {
public:
    explicit MessageBoxes(wxWindow* parent) : parent_(parent) {}
    void showMessage(const std::string& text, const std::string& caption) override {
        wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption), wxOK | wxCENTRE, parent_);
    }

private:
    wxWindow* parent_;
};

// Numbers as the robot settings dialog shows and reads them.
void showNumber(wxTextCtrl* field, double value) {
    if (field != nullptr) field->ChangeValue(wxString::FromUTF8(formatGeneral(value)));
}

bool readNumber(const wxTextCtrl* field, float& value) {
    // A missing control counts as a bad number, so Done refuses instead of storing a 0 nobody
    // typed.
    return field != nullptr && parseFloat(field->GetValue().utf8_string(), Quantity::Gravity, value);
}

}  // namespace

WorldSettingsDialog::WorldSettingsDialog(wxWindow* parent, WorldSettings& world, bool terrainChangeable)
    : world_(&world), terrainChangeable_(terrainChangeable), messageBoxes_(std::make_unique<MessageBoxes>(this)),
      messages_(messageBoxes_.get()) {
    // Creates the window itself from the resource, so the control lookups below have to come after
    // it.
    wxXmlResource::Get()->LoadDialog(this, parent, "DIALOG_WORLD_SETTINGS");
    terrainField_ = XRCCTRL(*this, "TEXT_WORLD_TERRAIN", wxTextCtrl);
    for (int axis = 0; axis < 3; ++axis) gravityFields_[axis] = XRCCTRL(*this, kGravityFields[axis], wxTextCtrl);
    Bind(wxEVT_BUTTON, &WorldSettingsDialog::onChooseTerrain, this, XRCID("BUTTON_WORLD_CHOOSE_TERRAIN_FILE"));
    Bind(wxEVT_BUTTON, &WorldSettingsDialog::onRestoreDefaults, this, XRCID("BUTTON_WORLD_RESTORE_DEFAULT_GRAVITY"));
    Bind(wxEVT_BUTTON, &WorldSettingsDialog::onDone, this, XRCID("BUTTON_WORLD_SETTINGS_DONE"));

    draft_.terrain = world.terrain;
    draft_.gravity = world.gravity;
    showWorld();
    if (terrainField_ != nullptr) terrainField_->SetEditable(false);
    Centre(wxBOTH);
}

// Defined here because deleting messageBoxes_ needs the full MessageSink type, which the header
// only forward-declares.
WorldSettingsDialog::~WorldSettingsDialog() = default;

void WorldSettingsDialog::showWorld() {
    if (terrainField_ != nullptr) terrainField_->ChangeValue(wxString::FromUTF8(draft_.terrain));
    showNumber(gravityFields_[0], draft_.gravity.x);
    showNumber(gravityFields_[1], draft_.gravity.y);
    showNumber(gravityFields_[2], draft_.gravity.z);
}

bool WorldSettingsDialog::chooseTerrainFile(std::string& path) {
    wxFileDialog chooser(this, "Open file", "", "", "Terrain Config Files|*.cfg|All Files|*.*", wxFD_OPEN);
    if (chooser.ShowModal() != wxID_OK) return false;
    path = chooser.GetPath().utf8_string();
    return true;
}

void WorldSettingsDialog::onChooseTerrain(wxCommandEvent&) {
    if (!terrainChangeable_) {
        messages_->showMessage(
            "It's not possible to change the Terrain once a Simulation is created.\n Create a new Simulation",
            kMessageCaption);
        return;
    }
    std::string path;
    if (!chooseTerrainFile(path)) return;
    if (terrainField_ != nullptr) terrainField_->ChangeValue(wxString::FromUTF8(path));
    // Only the draft changes; the world keeps its old terrain until Done.
    draft_.terrain = path;
}

void WorldSettingsDialog::onRestoreDefaults(wxCommandEvent&) {
    draft_.restoreDefaults();
    // Refills every field from the draft, which also discards gravity typed but not yet saved.
    showWorld();
}

void WorldSettingsDialog::onDone(wxCommandEvent&) {
    // Parsed into locals first, so a bad axis leaves the world untouched. If X parses and Y holds
    // "abc", the loop stops at axis 1, names "Gravity Y" and returns with the dialog still open.
    float gravity[3] = {0, 0, 0};
    for (int axis = 0; axis < 3; ++axis) {
        if (!readNumber(gravityFields_[axis], gravity[axis])) {
            messages_->showMessage(std::string("The value for \"") + kGravityNames[axis] + "\" is not a valid number",
                                   kMessageCaption);
            return;
        }
    }
    // Assigned member by member, so anything else in the world's settings stays as it was.
    world_->terrain = draft_.terrain;
    world_->gravity = {gravity[0], gravity[1], gravity[2]};
    // EndModal is valid only while ShowModal runs; a dialog shown without it gets the same result
    // code and is hidden.
    if (IsModal()) {
        EndModal(0);
    } else {
        SetReturnCode(0);
        Hide();
    }
}

}  // namespace vandu
