#pragma once

#include "model/MessageSink.h"

namespace vandu {

// Shows each message as a modal message box with an OK button and centred
// text, under the message's caption. GUI thread.
class MessageBoxSink : public MessageSink {
public:
    void showMessage(const std::string& text, const std::string& caption) override;
};

}  // namespace vandu
