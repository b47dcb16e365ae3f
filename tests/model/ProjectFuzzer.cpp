// Feeds arbitrary bytes to the project file reader.
#include "model/MessageSink.h"
#include "model/ProjectDocument.h"

#include <wx/init.h>
#include <wx/xml/xml.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class CountingSink : public vandu::MessageSink {
public:
    void showMessage(const std::string& text, const std::string& caption) override {
        // Each message has to carry text and the fixed caption; a trap is what the fuzzer reports
        // as a crash.
        if (text.empty() || caption != "Message") __builtin_trap();
        ++count;
    }
    std::size_t count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so wxWidgets is initialised once for the process and not for each input.
    static wxInitializer initializer;
    CountingSink sink;
    vandu::ProjectContents contents;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (vandu::readProjectText(text, 1, sink, contents)) {
        // A successful read has to supply a world, which is dereferenced below.
        if (!contents.world) __builtin_trap();
        // Whatever was read can be written again.
        std::vector<const vandu::RobotSettings*> robots;
        // Borrowed pointers: contents keeps ownership and outlives the call that uses them.
        for (const auto& robot : contents.robots) robots.push_back(robot.get());
        std::vector<const vandu::Obstacle*> obstacles;
        for (const auto& obstacle : contents.obstacles) obstacles.push_back(obstacle.get());
        if (!vandu::buildProjectDocument(*contents.world, robots, obstacles)) __builtin_trap();
    }
    return 0;
}
