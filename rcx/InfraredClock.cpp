/*
 * Gives the time from an installed source, or from the steady clock when there is none; reader and
 * setter share one state guarded by a mutex.
 */
#include "rcx/InfraredClock.h"

#include <chrono>
#include <mutex>

namespace vandu {
namespace {

struct ClockState {
    std::mutex mutex;
    InfraredClockSource source;
};

ClockState& clockState() {
    static ClockState state;
    return state;
}

}  // namespace

std::int64_t infraredNow() {
    ClockState& state = clockState();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // The source runs with the lock held, so it must not call infraredNow() or
        // setInfraredClock() itself.
        if (state.source) return state.source();
    }
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

void setInfraredClock(InfraredClockSource source) {
    ClockState& state = clockState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.source = std::move(source);
}

}  // namespace vandu
