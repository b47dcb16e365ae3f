#include "render/RenderThread.h"

#include <OgreException.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>

#include <exception>
#include <memory>
#include <system_error>
#include <utility>

#include "render/EngineLog.h"
#include "render/RenderEngine.h"

namespace vandu {

namespace {

// Tells a thread waiting in invoke() that its command ran, or was dropped.
struct Completion {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool ran = false;

    void finish(bool didRun) {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        ran = didRun;
        done.notify_all();
    }
    bool wait() {
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [this] { return finished; });
        return ran;
    }
};

// Owned by the queued command: whether the command runs, fails or is
// deleted unrun, its end reaches the waiting thread.
class CompletionSignal {
public:
    explicit CompletionSignal(std::shared_ptr<Completion> completion) : completion_(std::move(completion)) {}
    CompletionSignal(CompletionSignal&&) noexcept = default;
    CompletionSignal& operator=(CompletionSignal&&) = delete;
    ~CompletionSignal() {
        if (completion_) completion_->finish(ran_);
    }
    void markRan() { ran_ = true; }

private:
    std::shared_ptr<Completion> completion_;
    bool ran_ = false;
};

}  // namespace

RenderThread::RenderThread(RenderEngine& engine) : engine_(engine) {}

RenderThread::~RenderThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    join();
}

RenderThread::Phase RenderThread::phase() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return phase_;
}

bool RenderThread::invoke(RenderCommand command) {
    auto completion = std::make_shared<Completion>();
    bool queued = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (phase_ == Phase::Created) {
            lock.unlock();
            launch();
            lock.lock();
        }
        if (phase_ != Phase::Ended) {
            work_.push([command = std::move(command), signal = CompletionSignal(completion)]() mutable {
                command.run();
                signal.markRan();
            });
            workPending_ = true;
            queued = true;
            wake_.notify_all();
        }
    }
    if (queued) return completion->wait();
    // The thread has ended (or could not start): OGRE is the caller's again.
    join();
    command.run();
    return true;
}

bool RenderThread::start() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (phase_ == Phase::Ended) return false;
        if (phase_ == Phase::Rendering) return true;
        startRequested_ = true;
    }
    if (phase() == Phase::Created) launch();
    std::lock_guard<std::mutex> lock(mutex_);
    // A loop with nothing to render may have ended already: it did start.
    if (phase_ == Phase::Ended) return loopEntered_;
    phase_ = Phase::Rendering;
    wake_.notify_all();
    return true;
}

void RenderThread::join() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        endRequested_ = true;
        wake_.notify_all();
    }
    if (!thread_.joinable()) return;
    thread_.join();
    EngineLog::setOwner(std::thread::id());
    EngineLog::flush();
    engine_.acquireContext();
}

void RenderThread::launch() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (phase_ != Phase::Created) return;
    try {
        thread_ = std::thread([this] { main(); });
        // Before the thread can see any work: it logs only while running it.
        EngineLog::setOwner(thread_.get_id());
        phase_ = Phase::Serving;
    } catch (const std::system_error&) {
        RenderEngine::log("can't start thread");
        phase_ = Phase::Ended;
    }
}

void RenderThread::main() {
    try {
        if (serve()) render();
    } catch (const Ogre::Exception& error) {
        RenderEngine::log("Rendering stopped by an engine error: " + error.getDescription());
    } catch (const std::exception& error) {
        RenderEngine::log(std::string("Rendering stopped by an error: ") + error.what());
    }
    leave();
}

bool RenderThread::serve() {
    for (;;) {
        bool startNow = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return workPending_ || startRequested_ || endRequested_; });
            workPending_ = false;
            startNow = startRequested_;
            if (!startNow && endRequested_) return false;
            loopEntered_ = startNow;
        }
        work_.runPending();
        EngineLog::flush();
        if (startNow) return true;
    }
}

void RenderThread::render() {
    RenderEngine::log("Entry thread, start rendering");
    Ogre::Root& root = engine_.root();
    if (root.getRenderSystem() == nullptr || !root.isInitialised()) {
        RenderEngine::log("No render system to render with");
        return;
    }
    root.getRenderSystem()->_initRenderTargets();
    root.clearEventTimes();
    // The engine's rendering loop, with the waited-for work of the GUI thread
    // at the start of every frame.
    for (;;) {
        const auto frameStart = std::chrono::steady_clock::now();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (quit_) break;
            workPending_ = false;
        }
        work_.runPending();
        EngineLog::flush();
        if (root.endRenderingQueued() || !root.renderOneFrame()) break;
        waitForNextFrame(frameStart);
    }
}

void RenderThread::waitForNextFrame(std::chrono::steady_clock::time_point frameStart) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (frameRateLimit_ <= 0.0) return;
    const auto frame = std::chrono::duration<double>(1.0 / frameRateLimit_);
    const auto next = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame);
    wake_.wait_until(lock, next, [this] { return workPending_ || quit_; });
}

void RenderThread::setFrameRateLimit(double framesPerSecond) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Anything that is not a positive finite rate means no limit.
    frameRateLimit_ = framesPerSecond > 0.0 && framesPerSecond < 1e6 ? framesPerSecond : 0.0;
    wake_.notify_all();
}

double RenderThread::frameRateLimit() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frameRateLimit_;
}

void RenderThread::leave() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        phase_ = Phase::Ended;
    }
    // Work queued before the end still runs here, on the thread that owns
    // the context; after an engine error it is dropped.
    try {
        work_.runPending();
    } catch (const Ogre::Exception& error) {
        RenderEngine::log("Rendering stopped by an engine error: " + error.getDescription());
    }
    work_.clear();
    engine_.releaseContext();
    RenderEngine::log("Thread destroyed");
    // The last engine call of this thread: from here on whoever logs writes
    // at once (lines still waiting go out with the next one), also when the
    // loop ended by itself and nobody has joined yet.
    EngineLog::setOwner(std::thread::id());
}

}  // namespace vandu
