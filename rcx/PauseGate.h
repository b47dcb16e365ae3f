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
    // Returns once the gate is open.
    void passWhenOpen();

private:
    std::atomic<bool> closed_{false};
    std::mutex mutex_;
    std::condition_variable opened_;
};

}  // namespace vandu
