/*
 * Runs batches of numbered tasks on waiting threads and the calling one. runAll publishes a batch
 * under the mutex and wakes the workers; caller and workers then take indices in drain until none
 * is left. The caller returns once the count of unfinished tasks reaches zero.
 */
#include "world/EnginePool.h"

namespace vandu {

EnginePool::EnginePool(int workers) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

EnginePool::~EnginePool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        batchReady_.notify_all();
    }
    for (std::thread& thread : threads_) thread.join();
}

void EnginePool::runAll(std::size_t count, const std::function<void(std::size_t)>& task) {
    if (threads_.empty() || count <= 1) {
        for (std::size_t i = 0; i < count; ++i) task(i);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = 0;
    unfinished_ = count;
    // A worker compares this number with the last it saw, so it joins a batch once, and one that
    // missed a batch goes straight to the current one.
    ++batch_;
    batchReady_.notify_all();
    drain(lock);
    // An empty queue only means every task was taken; others may still be running through the
    // caller's function object.
    batchDone_.wait(lock, [&] { return unfinished_ == 0; });
    task_ = nullptr;
}

void EnginePool::drain(std::unique_lock<std::mutex>& lock) {
    while (task_ != nullptr && next_ < count_) {
        const std::size_t index = next_++;
        const auto& task = *task_;
        lock.unlock();
        task(index);
        lock.lock();
        if (--unfinished_ == 0) batchDone_.notify_all();
    }
}

void EnginePool::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    std::uint64_t seen = 0;
    for (;;) {
        batchReady_.wait(lock, [&] { return closing_ || batch_ != seen; });
        if (closing_) return;
        seen = batch_;
        drain(lock);
    }
}

}  // namespace vandu
