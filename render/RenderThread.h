#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "render/CommandQueue.h"
#include "render/RenderCommand.h"

namespace vandu {

class RenderEngine;

// The one thread that makes OGRE calls once the 3D view exists, and runs
// the engine's rendering loop.
//
// It is created without running. The first invoke() launches it to serve
// the OGRE work of the GUI thread (making the render window, building
// scenes), which then waits for that work; start() enters the rendering loop,
// where waited-for work runs at the start of each frame, before the frame
// listeners. The loop ends when a frame listener returns false (the main
// frame listener's requestStop); the thread then releases the GL context and
// ends, and join() hands OGRE back to the calling thread.
//
// Every operation is called from one controlling thread (the GUI thread).
class RenderThread {
public:
    enum class Phase { Created, Serving, Rendering, Ended };

    explicit RenderThread(RenderEngine& engine);
    // Ends a thread that only serves work; waits for a running loop to end.
    ~RenderThread();
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    // Runs the command on the thread that owns OGRE and waits until it ran:
    // on this thread when it was launched, else on the caller (before the
    // launch nothing else touches OGRE; after the end, join() has handed OGRE
    // back). False when the command could not run because the thread ended
    // on an engine error before its turn.
    bool invoke(RenderCommand command);
    // Enters the rendering loop (launching the thread if needed). False when
    // the thread has already ended.
    bool start();
    // Waits for the thread to end: a serving thread is told to end, a
    // rendering one ends when its loop does. Then OGRE belongs to the caller.
    void join();

    Phase phase() const;
    bool isRunning() const { return phase() == Phase::Rendering; }

    // Frames per second the loop renders at most; it sleeps the rest of each
    // frame, so that the robots' engines and the GUI get the processor. Work
    // handed over by invoke() wakes it early. 0 renders back to back.
    static constexpr double kDefaultFrameRateLimit = 60.0;
    void setFrameRateLimit(double framesPerSecond);
    double frameRateLimit() const;

private:
    void launch();
    void main();
    bool serve();
    void render();
    void leave();
    // Sleeps until the frame that began at frameStart has lasted its share
    // of the frame rate limit, or until work or an end arrives.
    void waitForNextFrame(std::chrono::steady_clock::time_point frameStart);

    RenderEngine& engine_;
    CommandQueue work_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool workPending_ = false;
    bool startRequested_ = false;
    bool loopEntered_ = false;  // the rendering loop was entered
    bool endRequested_ = false;
    bool quit_ = false;  // only the destructor ends a running loop itself
    double frameRateLimit_ = kDefaultFrameRateLimit;
    Phase phase_ = Phase::Created;
    std::thread thread_;
};

}  // namespace vandu
