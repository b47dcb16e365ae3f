#pragma once

#include <chrono>
#include <functional>

namespace vandu::testing {

// Lets the GUI thread work for a while: window system events, events
// queued from other threads, idle handling and posted calls.
void pumpEvents(int milliseconds);
inline void pumpEvents(std::chrono::milliseconds duration) { pumpEvents(static_cast<int>(duration.count())); }

// Pumps until the condition holds or the time is up; the condition's value.
bool pumpUntil(const std::function<bool()>& condition, int milliseconds);
inline bool pumpUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return pumpUntil(condition, static_cast<int>(limit.count()));
}

}  // namespace vandu::testing
