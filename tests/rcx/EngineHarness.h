#pragma once

#include "rcx/Console.h"
#include "rcx/Emulator.h"
#include "rcx/Engine.h"
#include "rcx/Machine.h"
#include "rcx/ProgramImage.h"
#include "tests/rcx/ImageBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vandu::testing {

// A real Emulator with an Engine of its own that runs programs on the test's
// thread, for a bounded number of instructions.
class EngineHarness {
public:
    static constexpr std::uint64_t kBudget = 2'000'000;

    EngineHarness() { setConsoleSink({}); }
    ~EngineHarness() { setConsoleSink(nullptr); }

    EmulatorState load(const ImageBuilder& image) { return engine.openImage(image.build(), "test.emu"); }

    // Loads and runs; returns the log lines of the whole run.
    std::vector<std::string> run(const ImageBuilder& image, std::uint64_t budget = kBudget) {
        load(image);
        engine.runEngine(budget);
        return emulator.takeLogLines();
    }

    // Lines the program itself caused, without the engine's progress lines.
    static std::vector<std::string> programLines(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        bool started = false;
        for (const std::string& line : lines) {
            if (line == "Engine starting.") {
                started = true;
                continue;
            }
            if (line == "Engine finished.") break;
            if (started) out.push_back(line);
        }
        return out;
    }

    static bool contains(const std::vector<std::string>& lines, const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    // A static int field's value after the run (statics are big-endian).
    std::int32_t staticInt(const ImageBuilder& image, int field) const {
        const ProgramImage& img = engine.image();
        std::size_t at = img.staticState() + std::size_t(image.staticOffset(field));
        return img.be32(at);
    }

    const Machine& machine() const { return *engine.lastRun(); }

    Emulator emulator;
    Engine engine{emulator};
};

}  // namespace vandu::testing
