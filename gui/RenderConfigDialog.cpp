/*
 * Fills a dialog loaded from XRC resources and carries its choices back to two places. Render
 * choices are edited directly in the configuration object obtained from RenderSystemChoice, and OK
 * then has them applied. Paths and the strict-link flag stay in their controls until OK writes
 * them to ConfigStore. List and choice positions double as indices into the configuration's
 * vectors, so the controls must be filled in the same order. The plug-in table is built once and
 * is for display only.
 */
#include "gui/RenderConfigDialog.h"

#include "base/ConfigStore.h"
#include "base/PluginManager.h"
#include "render/RenderConfiguration.h"
#include "render/RenderSystemChoice.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

namespace vandu {
namespace {

// Bytes that are not valid UTF-8 give an empty string.
wxString toWx(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

std::string toStd(const wxString& text) { return text.utf8_string(); }

std::string textOf(const wxTextCtrl* field) { return field != nullptr ? toStd(field->GetValue()) : std::string(); }

void setText(wxTextCtrl* field, const std::string& text) {
    // ChangeValue, unlike SetValue, sends no text event.
    if (field != nullptr) field->ChangeValue(toWx(text));
}

// The configured value of the key, else what the preferences offer for it.
std::string configuredOr(const char* key, const std::string& fallback) {
    std::string value;
    // Only the result of read decides; the content of the value is not examined.
    return ConfigStore::read(key, value) ? value : fallback;
}

}  // namespace

RenderConfigDialog::RenderConfigDialog(wxWindow* parent, RenderSystemChoice& renderSystems)
    : renderSystems_(renderSystems) {
    // Creates the window behind this object, so it must precede the control lookups. A control the
    // layout lacks is found as null, which is why the pointers are tested before use.
    wxXmlResource::Get()->LoadDialog(this, parent, "RenderConfigDialog");
    optionList_ = XRCCTRL(*this, "listBoxRender", wxListBox);
    renderSystemChoice_ = XRCCTRL(*this, "choiceRenderSub", wxChoice);
    valueChoice_ = XRCCTRL(*this, "choiceOption", wxChoice);
    optionLabel_ = XRCCTRL(*this, "labelOption", wxStaticText);
    lejosHomeField_ = XRCCTRL(*this, "TEXT_LEJOS_HOME", wxTextCtrl);
    javacField_ = XRCCTRL(*this, "TEXT_JAVAC_PATH", wxTextCtrl);
    strictLinkBox_ = XRCCTRL(*this, "CHECKBOX_STRICT_LINK", wxCheckBox);

    // Points at the shared configuration, not a copy: changes made through it outlast the dialog
    // even when it is cancelled.
    renderConfig_ = &renderSystems_.renderConfiguration();
    if (renderSystemChoice_ != nullptr) {
        // Appended in the order of systems, because onRenderSystem uses the choice's position as
        // index into that vector.
        for (const RenderSystemOptions& system : renderConfig_->systems) renderSystemChoice_->Append(toWx(system.name));
        // SetSelection sends no event, so the option list has to be filled explicitly below.
        if (renderConfig_->selected() != nullptr) renderSystemChoice_->SetSelection(renderConfig_->selectedIndex);
    }
    showOptionList();
    showPaths();
    createPluginGrid();

    Bind(wxEVT_CHOICE, &RenderConfigDialog::onRenderSystem, this, XRCID("choiceRenderSub"));
    Bind(wxEVT_LISTBOX, &RenderConfigDialog::onOption, this, XRCID("listBoxRender"));
    Bind(wxEVT_CHOICE, &RenderConfigDialog::onOptionValue, this, XRCID("choiceOption"));
    Bind(wxEVT_BUTTON, &RenderConfigDialog::onChooseJavac, this, XRCID("BUTTON_CHOOSE_JAVAC"));
    Bind(wxEVT_BUTTON, &RenderConfigDialog::onChooseLejosHome, this, XRCID("BUTTON_LEJOS_HOME"));
    // These are the layout's own ids, not wxID_OK and wxID_CANCEL, so wxDialog does not close by
    // itself on them; the handlers do it through finish.
    Bind(wxEVT_BUTTON, &RenderConfigDialog::onOk, this, XRCID("buttonOK"));
    Bind(wxEVT_BUTTON, &RenderConfigDialog::onCancel, this, XRCID("buttonCancel"));
}

void RenderConfigDialog::showPaths() {
    setText(javacField_, configuredOr(ConfigStore::kJavac, ConfigStore::defaultJavac()));
    setText(lejosHomeField_, configuredOr(ConfigStore::kLejosHome, ConfigStore::defaultLejosHome()));
    std::string strict;
    // Ticked only for a stored "1"; a missing key or other text leaves the box clear.
    if (strictLinkBox_ != nullptr) strictLinkBox_->SetValue(ConfigStore::read(ConfigStore::kStrictLink, strict) && strict == "1");
}

void RenderConfigDialog::createPluginGrid() {
    auto* host = XRCCTRL(*this, "PANEL_SENSOR_PLUGINS_GRID", wxPanel);
    if (host == nullptr) return;
    const std::vector<PluginManager::Entry>& entries = PluginManager::instance().entries();
    // A child of the host panel, which destroys it; pluginGrid_ only refers to it.
    pluginGrid_ = new wxGrid(host, wxID_ANY, wxPoint(0, 0), host->GetSize());
    pluginGrid_->CreateGrid(int(entries.size()), 4);
    const char* const labels[4] = {"Name", "Version", "Description", "Author"};
    for (int column = 0; column < 4; ++column) pluginGrid_->SetColLabelValue(column, labels[column]);
    pluginGrid_->SetLabelBackgroundColour(wxColour("WHITE"));
    pluginGrid_->HideRowLabels();
    // Makes the header as high as a row. Row 0 may be asked for its size only when there is one.
    pluginGrid_->SetColLabelSize(entries.empty() ? pluginGrid_->GetDefaultRowSize() : pluginGrid_->GetRowSize(0));
    for (int row = 0; row < int(entries.size()); ++row) {
        const SensorPlugin* plugin = entries[std::size_t(row)].plugin;
        // An entry without a plug-in keeps its row, with empty cells.
        if (plugin == nullptr) continue;
        const std::string* texts[4] = {&plugin->name, &plugin->version, &plugin->description, &plugin->author};
        for (int column = 0; column < 4; ++column) pluginGrid_->SetCellValue(row, column, toWx(*texts[column]));
    }
    // A table to look at: nothing is read back from it.
    pluginGrid_->EnableEditing(false);
    // Comes after the cells are filled, since the widths are measured from their text.
    pluginGrid_->AutoSizeColumns(true);
    // As large as its place; the grid scrolls its own contents.
    pluginGrid_->SetMinSize(host->GetSize());
    // A sizer that the layout already gave the panel is kept; SetSizer would replace and delete
    // it.
    if (host->GetSizer() == nullptr) host->SetSizer(new wxBoxSizer(wxVERTICAL));
    host->GetSizer()->Add(pluginGrid_, 0, 0, 0);
    host->Layout();
}

// Rebuilds the list as "name: value" lines, in the order of the options, because onOption takes a
// row as an option index. With no system selected the list stays empty.
void RenderConfigDialog::showOptionList() {
    if (optionList_ == nullptr) return;
    optionList_->Clear();
    const RenderSystemOptions* system = renderConfig_->selected();
    if (system == nullptr) return;
    for (const RenderOption& option : system->options) optionList_->Append(toWx(option.name + ": " + option.currentValue));
}

void RenderConfigDialog::onRenderSystem(wxCommandEvent& event) {
    const int index = event.GetSelection();
    if (index < 0 || index >= int(renderConfig_->systems.size())) return;
    // Index and name are updated together so that both describe the same system.
    renderConfig_->selectedIndex = index;
    renderConfig_->selectedName = toStd(renderSystemChoice_->GetString(unsigned(index)));
    showOptionList();
}

void RenderConfigDialog::onOption(wxCommandEvent& event) {
    const RenderSystemOptions* system = renderConfig_->selected();
    const int index = event.GetSelection();
    if (system == nullptr || system->options.empty() || index < 0 || valueChoice_ == nullptr) return;
    // Clamps a row beyond the options to the last one: with 3 options, row 5 gives index 2. The
    // test for empty options above matters here, as size() - 1 would wrap around.
    const RenderOption& option = system->options[std::min(std::size_t(index), system->options.size() - 1)];
    valueChoice_->Clear();
    // The label also serves as memory: onOptionValue reads the name back to find the option.
    // SetLabelText and GetLabelText belong together, so an ampersand in a name survives the round
    // trip.
    if (optionLabel_ != nullptr) optionLabel_->SetLabelText(toWx(option.name));
    for (const std::string& value : option.possibleValues) {
        const int entry = valueChoice_->Append(toWx(value));
        // When the current value is not among the possible ones, nothing is selected.
        if (value == option.currentValue) valueChoice_->SetSelection(entry);
    }
}

void RenderConfigDialog::onOptionValue(wxCommandEvent& event) {
    RenderSystemOptions* system = renderConfig_->selected();
    const int index = event.GetSelection();
    if (system == nullptr || optionLabel_ == nullptr || valueChoice_ == nullptr) return;
    if (index < 0 || index >= int(valueChoice_->GetCount())) return;
    // The option is found by name because showOptionList clears the list, and with it the selected
    // row, after each change.
    const std::string name = toStd(optionLabel_->GetLabelText());
    for (RenderOption& option : system->options) {
        if (option.name != name) continue;
        option.currentValue = toStd(valueChoice_->GetString(unsigned(index)));
        break;
    }
    // The rows contain the values, so the list must be rebuilt to show the new one.
    showOptionList();
}

bool RenderConfigDialog::chooseJavac(std::string& path) {
    // The folder of the chosen file does not become the working directory:
    // the LCD pictures and relative resource locations are found from it.
    wxFileDialog chooser(this, "Specify JAVAC", "", "", "All Files|*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // Starts the chooser at the program named in the field.
    chooser.SetPath(toWx(path));
    if (chooser.ShowModal() != wxID_OK) return false;
    // The argument is written only on OK, so a cancelled chooser leaves it as passed in.
    path = toStd(chooser.GetPath());
    return true;
}

bool RenderConfigDialog::chooseLejosHome(std::string& folder) {
    wxDirDialog chooser(this, "Select the directory containing LeJos", toWx(folder));
    if (chooser.ShowModal() != wxID_OK) return false;
    folder = toStd(chooser.GetPath());
    return true;
}

void RenderConfigDialog::onChooseJavac(wxCommandEvent&) {
    std::string path = textOf(javacField_);
    // chooseJavac is virtual, so a subclass can supply the path without a file dialog. The result
    // goes only into the field; onOk stores it.
    if (chooseJavac(path)) setText(javacField_, path);
}

void RenderConfigDialog::onChooseLejosHome(wxCommandEvent&) {
    std::string folder = textOf(lejosHomeField_);
    if (chooseLejosHome(folder)) setText(lejosHomeField_, folder);
}

void RenderConfigDialog::onOk(wxCommandEvent&) {
    // A render system the engine does not know is not applied; the paths are
    // written all the same.
    renderSystems_.setRenderSystem(*renderConfig_);
    ConfigStore::write(ConfigStore::kLejosHome, textOf(lejosHomeField_));
    ConfigStore::write(ConfigStore::kJavac, textOf(javacField_));
    // Writes the same "1" that showPaths tests for; the two must change together.
    if (strictLinkBox_ != nullptr) ConfigStore::write(ConfigStore::kStrictLink, strictLinkBox_->GetValue() ? "1" : "0");
    finish(wxID_OK);
}

void RenderConfigDialog::onCancel(wxCommandEvent&) { finish(wxID_CANCEL); }

void RenderConfigDialog::finish(int result) {
    // EndModal may be called only while the dialog runs modally. Shown otherwise, it records the
    // result and hides, leaving destruction to its owner.
    if (IsModal()) {
        EndModal(result);
    } else {
        SetReturnCode(result);
        Hide();
    }
}

}  // namespace vandu
