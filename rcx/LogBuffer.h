#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace vandu {

// What a log line is: something the program printed itself (its text output
// and the numbers it puts on the display), the engine's own word about the
// run (an uncaught exception, an assertion), or the emulator's trace of what
// the program did.
enum class LogKind { Trace, Output, Engine };

struct LogLine {
    LogKind kind = LogKind::Trace;
    std::string text;
    // The simulated millisecond of the step the line was logged in, for a
    // program in lockstep with a simulation; none on the host's clock.
    std::optional<std::uint32_t> simulatedMs = std::nullopt;

    bool operator==(const LogLine& other) const {
        return kind == other.kind && text == other.text && simulatedMs == other.simulatedMs;
    }
};

// The newest lines of a log, up to a capacity. A program that prints in a
// loop would otherwise fill memory: older lines are dropped and only
// counted.
class LogBuffer {
public:
    static constexpr std::size_t kCapacity = 10000;

    explicit LogBuffer(std::size_t capacity = kCapacity) : capacity_(capacity == 0 ? 1 : capacity) {}

    void add(LogLine line);
    // Appends another buffer's lines and counts its dropped lines as dropped
    // here too.
    void append(LogBuffer&& other);
    // Moves everything out, leaving this buffer empty with nothing dropped.
    LogBuffer take();
    void clear();

    const std::deque<LogLine>& lines() const { return lines_; }
    // Lines dropped for want of room since construction, take or clear.
    std::size_t dropped() const { return dropped_; }
    // Lines added since construction, take or clear, dropped ones included.
    std::size_t added() const { return lines_.size() + dropped_; }
    std::size_t capacity() const { return capacity_; }

private:
    void trim();

    std::size_t capacity_;
    std::deque<LogLine> lines_;
    std::size_t dropped_ = 0;
};

}  // namespace vandu
