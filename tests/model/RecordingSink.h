#pragma once

#include "model/MessageSink.h"

#include <string>
#include <vector>

namespace vandu::testing {

// Keeps every message a reader shows; all of them must carry the caption
// "Message".
class RecordingSink : public MessageSink {
public:
    void showMessage(const std::string& text, const std::string& caption) override {
        texts.push_back(text);
        captions.push_back(caption);
    }
    std::vector<std::string> texts;
    std::vector<std::string> captions;
};

}  // namespace vandu::testing
