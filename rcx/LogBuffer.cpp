/*
 * Keeps the newest log lines in a deque and counts those pushed out, so lines held plus lines
 * dropped equal the lines added.
 */
#include "rcx/LogBuffer.h"

#include <iterator>
#include <utility>

namespace vandu {

void LogBuffer::add(LogLine line) {
    lines_.push_back(std::move(line));
    trim();
}

void LogBuffer::append(LogBuffer&& other) {
    dropped_ += other.dropped_;
    // Only the newest lines of the other buffer can stay.
    const std::size_t skip = other.lines_.size() > capacity_ ? other.lines_.size() - capacity_ : 0;
    dropped_ += skip;
    lines_.insert(lines_.end(), std::make_move_iterator(other.lines_.begin() + static_cast<std::ptrdiff_t>(skip)),
                  std::make_move_iterator(other.lines_.end()));
    other.clear();
    // With capacity 3, 2 lines here and 5 arriving, skip is 2 and trim() drops 2 more, which
    // leaves the newest 3.
    trim();
}

LogBuffer LogBuffer::take() {
    LogBuffer taken(capacity_);
    taken.lines_.swap(lines_);
    taken.dropped_ = std::exchange(dropped_, 0);
    return taken;
}

void LogBuffer::clear() {
    lines_.clear();
    dropped_ = 0;
}

void LogBuffer::trim() {
    while (lines_.size() > capacity_) {
        lines_.pop_front();
        ++dropped_;
    }
}

}  // namespace vandu
