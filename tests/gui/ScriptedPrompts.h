/*
 * Stands in for the real dialogs: each call first records what was asked, then takes the next
 * answer from the front of its queue. With an empty queue the file, colour and number calls return
 * false and leave the caller's value as it was. Tests fill the queues before an action and read
 * the records after it.
 */
#pragma once

#include "gui/UserPrompts.h"

#include <wx/colour.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace vandu::testing {

// Answers the robot windows' and the source editor's dialogs from a script
// and keeps every message and question they show. A dialog with no answer
// left is cancelled (a question without Cancel gets No).
class ScriptedPrompts : public UserPrompts {
public:
    struct FileQuestion {
        std::string title;
        std::string filter;
        long style = 0;
        std::string start = {};  // the path the dialog starts at
    };
    // A message box or question: its text and caption.
    struct Box {
        // In notices withCancel stays false, and in questions icon stays 0, as those calls have no
        // such value.
        std::string text;
        std::string caption;
        long icon = 0;
        bool withCancel = false;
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

    void showNotice(wxWindow*, const std::string& text, const std::string& caption, long icon) override {
        notices.push_back({text, caption, icon, false});
    }

    Answer ask(wxWindow*, const std::string& text, const std::string& caption, bool withCancel) override {
        questions.push_back({text, caption, 0, withCancel});
        if (answers.empty()) return withCancel ? Answer::Cancel : Answer::No;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    bool choosePath(wxWindow*, const std::string& title, const std::string& filter, long style,
                    std::string& path) override {
        // Recorded before path is overwritten, so start keeps what the caller passed in. This call
        // shares its answers and records with chooseFile, so a test using both must queue the
        // files in call order.
        fileQuestions.push_back({title, filter, style, path});
        if (files.empty()) return false;
        path = files.front();
        files.pop_front();
        return true;
    }

    bool chooseNumber(wxWindow*, const std::string& text, const std::string&, long minimum, long maximum,
                      long& value) override {
        numberQuestions.push_back(text);
        if (numbers.empty()) return false;
        // Limits a scripted number to the range the dialog allows: 500 in a range of 1 to 100
        // gives 100. The minimum must not exceed the maximum.
        value = std::clamp(numbers.front(), minimum, maximum);
        numbers.pop_front();
        return true;
    }

    // Assigns over the same object, so a pointer to it that was installed stays valid.
    void reset() { *this = ScriptedPrompts(); }

    // One entry answers one dialog.
    std::deque<std::string> files;
    std::deque<std::string> saveFiles;
    std::deque<wxColour> colours;
    std::deque<Answer> answers;
    std::deque<long> numbers;
    std::vector<Box> notices;
    std::vector<Box> questions;
    std::vector<std::string> numberQuestions;
    std::vector<std::string> messages;
    std::vector<FileQuestion> fileQuestions;
    std::vector<FileQuestion> saveQuestions;
    std::vector<std::string> colourTitles;
};

}  // namespace vandu::testing
