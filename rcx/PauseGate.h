#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace vandu {

// Holds a worker thread at a point of its choosing while another thread has
// asked it to pause. Checking costs one relaxed load.
class PauseGate {
public:
    void close();
    void open();
    bool closed() const { return closed_.load(std::memory_order_relaxed); }
    // Worker: returns once the gate is open.
    void passWhenOpen();
    // Worker: it will not come to the gate again (its run is over).
    void finish();
    // Returns once the worker waits at the closed gate, its run is over, or
    // the gate is open again. So whoever closed the gate knows the worker
    // does nothing more until it opens.
    void waitUntilHeld();

private:
    std::atomic<bool> closed_{false};
    bool held_ = false;      // the worker waits at the gate
    bool finished_ = false;  // the worker's run is over
    std::mutex mutex_;
    std::condition_variable opened_;
    std::condition_variable heldChanged_;
};

}  // namespace vandu
