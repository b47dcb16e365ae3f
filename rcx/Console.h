#pragma once

#include <functional>
#include <string>

namespace vandu {

// Diagnostics that the emulator writes to the process's standard output
// ("Open file: ...", "Emulator: Motor ...", the poller's line). A program may
// redirect them or silence them; the default writes to standard output.
using ConsoleSink = std::function<void(const std::string& text)>;

void setConsoleSink(ConsoleSink sink);   // an empty sink silences the console
void consoleWrite(const std::string& text);

}  // namespace vandu
