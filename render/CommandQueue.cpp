#include "render/CommandQueue.h"

#include <utility>

namespace vandu {

void CommandQueue::push(RenderCommand command) {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.push_back(std::move(command));
}

std::size_t CommandQueue::runPending() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t count = 0;
    while (!commands_.empty()) {
        // Taken out before it runs, so a command that fails half-way is not
        // run again, and it is deleted before the next one starts.
        RenderCommand command = std::move(commands_.front());
        commands_.pop_front();
        command.run();
        ++count;
    }
    return count;
}

std::size_t CommandQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_.size();
}

void CommandQueue::clear() {
    std::deque<RenderCommand> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(commands_);
    }
    // Deleted outside the lock: a dropped command may tell a waiting thread.
}

}  // namespace vandu
