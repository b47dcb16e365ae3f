/*
 * Stops a worker at a gate and lets another thread wait until it has stopped; one mutex orders the
 * flag changes, opened_ wakes the worker and heldChanged_ wakes waitUntilHeld().
 */
#include "PauseGate.h"

namespace vandu {

void PauseGate::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_.store(true, std::memory_order_relaxed);
}

void PauseGate::open() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_.store(false, std::memory_order_relaxed);
    }
    opened_.notify_all();
    // An open gate also ends waitUntilHeld(), which would otherwise sleep on when the worker never
    // reached the gate.
    heldChanged_.notify_all();
}

void PauseGate::passWhenOpen() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!closed_.load(std::memory_order_relaxed)) return;
    held_ = true;
    heldChanged_.notify_all();
    opened_.wait(lock, [this] { return !closed_.load(std::memory_order_relaxed); });
    held_ = false;
}

void PauseGate::finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    heldChanged_.notify_all();
}

void PauseGate::waitUntilHeld() {
    std::unique_lock<std::mutex> lock(mutex_);
    heldChanged_.wait(lock, [this] { return held_ || finished_ || !closed_.load(std::memory_order_relaxed); });
}

}  // namespace vandu
