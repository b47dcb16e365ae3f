#pragma once

#include <string>

namespace vandu {

// Where the readers of project files and settings tell the user about what
// they met. The GUI shows each message as a modal box; tests record them.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const std::string& text, const std::string& caption) = 0;
};

// The caption of the readers' messages.
inline const char* const kMessageCaption = "Message";

}  // namespace vandu
