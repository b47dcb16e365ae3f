#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

#include "render/RenderCommand.h"

namespace vandu {

// The commands one frame listener receives from the GUI thread, first in
// first out. The render thread holds the queue's mutex while it runs a batch,
// so a command pushed meanwhile waits for the batch to end and runs in the
// listener's next frame. A command must not push to the queue that runs it.
class CommandQueue {
public:
    // Any thread but one that is running this queue's batch.
    void push(RenderCommand command);
    // Render thread: runs every queued command in order and deletes it.
    // Returns the number of commands run.
    std::size_t runPending();
    std::size_t size() const;
    // Deletes the queued commands without running them.
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<RenderCommand> commands_;
};

}  // namespace vandu
