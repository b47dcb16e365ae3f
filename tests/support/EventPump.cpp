/*
 * Runs the wx event loop by hand in rounds of about 5 ms, testing the condition after each round.
 */
#include "tests/support/EventPump.h"

#include <wx/app.h>

#include <thread>

namespace vandu::testing {

void pumpEvents(int milliseconds) {
    pumpUntil([] { return false; }, milliseconds);
}

bool pumpUntil(const std::function<bool()>& condition, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        // Events queued from other threads wait here until idle time.
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        if (condition()) return true;
        // The time is looked at only after a full round and a test of the condition, so a limit of
        // 0 still pumps once.
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace vandu::testing
