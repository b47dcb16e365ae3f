/*
 * Holds recovered editor texts in one map keyed by the full path of their file, and opens the
 * source editors they belong to. Entries go in with add and leave through take, which moves the
 * text out, or through clear. openRecoveredPages only compares the waiting paths with the robots'
 * program sources and takes nothing out itself.
 */
#include "editor/RecoveredPages.h"

#include "editor/SourceEditorOpener.h"
#include "gui/RobotPanel.h"
#include "model/Robot.h"
#include "model/RobotSettings.h"

#include <wx/window.h>

#include <algorithm>
#include <functional>
#include <map>

namespace vandu {
namespace {

std::map<std::string, RecoveryCopy>& waitingCopies() {
    static std::map<std::string, RecoveryCopy> copies;
    return copies;
}

// Depth first; the walk does not go below a panel, so a panel nested inside another is not
// visited.
void forEachRobotPanel(wxWindow* window, const std::function<void(RobotPanel&)>& visit) {
    if (window == nullptr) return;
    if (auto* panel = dynamic_cast<RobotPanel*>(window)) {
        visit(*panel);
        return;
    }
    for (wxWindow* child : window->GetChildren()) forEachRobotPanel(child, visit);
}

}  // namespace

void RecoveredPages::add(RecoveryCopy copy) {
    auto& copies = waitingCopies();
    const auto found = copies.find(copy.original);
    // Two copies of one file: the later one (leftovers come oldest first)
    // wins, and the earlier stays on disk for the next start.
    if (found != copies.end()) found->second = std::move(copy);
    else copies.emplace(copy.original, std::move(copy));
}

// Paths are compared as exact strings, and copy stays untouched when nothing waits.
bool RecoveredPages::take(const std::string& original, RecoveryCopy& copy) {
    auto& copies = waitingCopies();
    const auto found = copies.find(original);
    if (found == copies.end()) return false;
    copy = std::move(found->second);
    copies.erase(found);
    return true;
}

std::vector<std::string> RecoveredPages::waiting() {
    std::vector<std::string> files;
    for (const auto& [original, copy] : waitingCopies()) files.push_back(original);
    return files;
}

void RecoveredPages::clear() { waitingCopies().clear(); }

void openRecoveredPages(wxWindow* top) {
    // A separate list of names, so entries taken out while editors open cannot disturb the walk,
    // and two panels that name the same file both match.
    const std::vector<std::string> files = RecoveredPages::waiting();
    if (files.empty()) return;
    forEachRobotPanel(top, [&files](RobotPanel& panel) {
        const std::vector<std::string>& sources = panel.robot().settings().programSources;
        const bool named = std::any_of(sources.begin(), sources.end(), [&files](const std::string& source) {
            return std::find(files.begin(), files.end(), source) != files.end();
        });
        if (named) openSourceEditor(panel);
    });
}

}  // namespace vandu
