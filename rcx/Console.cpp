#include "rcx/Console.h"

#include <cstdio>
#include <mutex>

namespace vandu {
namespace {

void writeToStandardOutput(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// One sink for the whole process. The sink is called under the lock so that
// lines written by different engine threads never interleave mid-line.
struct ConsoleState {
    std::mutex mutex;
    ConsoleSink sink = writeToStandardOutput;
};

ConsoleState& console() {
    static ConsoleState state;
    return state;
}

}  // namespace

void setConsoleSink(ConsoleSink sink) {
    ConsoleState& state = console();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.sink = std::move(sink);
}

void consoleWrite(const std::string& text) {
    ConsoleState& state = console();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.sink) state.sink(text);
}

}  // namespace vandu
