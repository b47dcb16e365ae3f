#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vandu {

// A few worker threads that, together with the caller, run a batch of
// independent tasks and return once all are done: the robots' engines
// within one simulation step. With no workers the caller runs every task,
// in order.
class EnginePool {
public:
    explicit EnginePool(int workers);
    ~EnginePool();
    EnginePool(const EnginePool&) = delete;
    EnginePool& operator=(const EnginePool&) = delete;

    void runAll(std::size_t count, const std::function<void(std::size_t)>& task);
    int workers() const { return static_cast<int>(threads_.size()); }

private:
    void work();
    // Takes tasks of the current batch until none is left.
    void drain(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable batchReady_;
    std::condition_variable batchDone_;
    const std::function<void(std::size_t)>* task_ = nullptr;
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    std::size_t unfinished_ = 0;
    std::uint64_t batch_ = 0;
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace vandu
