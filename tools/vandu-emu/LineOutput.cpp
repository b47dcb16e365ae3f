/*
 * Keeps unwritten text in one string and hands it to the descriptor in pieces, polling before each
 * write so the caller is not held up. The bytes before written_ have gone out and the rest waits:
 * add appends at the end, writeReady takes from the front, and drain repeats writeReady up to a
 * deadline. After a drop, later text is dropped too, even if it would fit, until the buffer has
 * emptied and the note is queued, so the note stands where the gap is.
 */
#include "tools/vandu-emu/LineOutput.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <unistd.h>

namespace vandu::emu {

LineOutput::LineOutput(int fd, std::size_t maxPending) : fd_(fd), maxPending_(maxPending) {}

void LineOutput::add(const std::string& lines) {
    if (broken_) return;
    if (dropped_ == 0 && pendingBytes() + lines.size() <= maxPending_) {
        pending_.append(lines);
        return;
    }
    // Text without a newline counts as one line, so dropped_ leaves zero and the gap still gets
    // its note.
    const auto count = static_cast<std::uint64_t>(std::count(lines.begin(), lines.end(), '\n'));
    dropped_ += count == 0 ? 1 : count;
    droppedTotal_ += count == 0 ? 1 : count;
}

void LineOutput::noteDropped() {
    const std::string note = "vandu-emu: " + std::to_string(dropped_) +
                             " lines dropped: the output was not read fast enough\n";
    // If even an empty buffer is too small for the note, the count stays and writeReady returns
    // instead of looping.
    if (pendingBytes() + note.size() > maxPending_) return;
    pending_.append(note);
    dropped_ = 0;
}

void LineOutput::writeReady() {
    while (!broken_) {
        if (pendingBytes() == 0) {
            pending_.clear();
            written_ = 0;
            if (dropped_ == 0) return;
            noteDropped();
            if (pendingBytes() == 0) return;
        }
        pollfd ready{fd_, POLLOUT, 0};
        const int polled = ::poll(&ready, 1, 0);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return;
        if ((ready.revents & (POLLERR | POLLNVAL)) != 0) {
            broken_ = true;
            return;
        }
        // A pipe that polls writable takes PIPE_BUF bytes without blocking.
        const std::size_t chunk = std::min<std::size_t>(pendingBytes(), PIPE_BUF);
        const ssize_t wrote = ::write(fd_, pending_.data() + written_, chunk);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (wrote <= 0) {
            broken_ = true;
            return;
        }
        written_ += static_cast<std::size_t>(wrote);
        // Keep the buffer from growing with what has gone.
        if (written_ > maxPending_ / 2) {
            // pendingBytes() subtracts written_ from the size, so the erase and the reset belong
            // together.
            pending_.erase(0, written_);
            written_ = 0;
        }
    }
}

bool LineOutput::drain(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        writeReady();
        if (broken_) return false;
        if (pendingBytes() == 0 && dropped_ == 0) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // The result is not needed, because writeReady polls again on the next round.
        pollfd ready{fd_, POLLOUT, 0};
        ::poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 20)));
    }
}

}  // namespace vandu::emu
