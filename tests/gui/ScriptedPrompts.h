#pragma once

#include "gui/UserPrompts.h"

#include <wx/colour.h>

#include <deque>
#include <string>
#include <vector>

namespace vandu::testing {

// Answers the robot windows' dialogs from a script and keeps every message
// they show. A dialog with no answer left is cancelled.
class ScriptedPrompts : public UserPrompts {
public:
    struct FileQuestion {
        std::string title;
        std::string filter;
    };

    void showMessage(wxWindow*, const std::string& text) override { messages.push_back(text); }

    bool chooseFile(wxWindow*, const std::string& title, const std::string& filter, std::string& path) override {
        fileQuestions.push_back({title, filter});
        if (files.empty()) return false;
        path = files.front();
        files.pop_front();
        return true;
    }

    bool chooseSaveFile(wxWindow*, const std::string& title, const std::string& filter,
                        std::string& path) override {
        saveQuestions.push_back({title, filter});
        if (saveFiles.empty()) return false;
        path = saveFiles.front();
        saveFiles.pop_front();
        return true;
    }

    bool chooseColour(wxWindow*, const std::string& title, wxColour& colour) override {
        colourTitles.push_back(title);
        if (colours.empty()) return false;
        colour = colours.front();
        colours.pop_front();
        return true;
    }

    void reset() { *this = ScriptedPrompts(); }

    std::deque<std::string> files;
    std::deque<std::string> saveFiles;
    std::deque<wxColour> colours;
    std::vector<std::string> messages;
    std::vector<FileQuestion> fileQuestions;
    std::vector<FileQuestion> saveQuestions;
    std::vector<std::string> colourTitles;
};

}  // namespace vandu::testing
