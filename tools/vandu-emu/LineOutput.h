#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vandu::emu {

// The lines vandu-emu prints, written to a file descriptor without ever
// waiting on it: the session's time limit must hold however slowly (or
// whether at all) the reader takes the output. Lines wait in a buffer of at
// most maxPending bytes; what does not fit is dropped and counted, and a
// note of how many were dropped is written once there is room again.
class LineOutput {
public:
    LineOutput(int fd, std::size_t maxPending);

    // Queues text, one or more whole lines.
    void add(const std::string& lines);
    // Writes as much as the descriptor takes now, without blocking.
    void writeReady();
    // Writes until nothing waits or the deadline passes; true when all went.
    bool drain(std::chrono::steady_clock::time_point deadline);

    std::size_t pendingBytes() const { return pending_.size() - written_; }
    std::uint64_t droppedLines() const { return droppedTotal_; }

private:
    void noteDropped();

    int fd_;
    std::size_t maxPending_;
    std::string pending_;
    std::size_t written_ = 0;
    std::uint64_t dropped_ = 0;       // since the last note
    std::uint64_t droppedTotal_ = 0;
    bool broken_ = false;             // the reader has gone: nothing more is written
};

}  // namespace vandu::emu
