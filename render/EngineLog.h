#pragma once

#include <string>
#include <thread>

namespace vandu {

// The way into the engine's log for the GUI thread and the render thread.
// OGRE as installed writes its log without a lock, and it logs by itself on
// whichever thread makes its calls, so only the thread that owns OGRE may
// write there. While the render thread owns it, lines from any other thread
// wait here and the render thread writes them, in order, the next time it
// passes by (every frame and every served command).
class EngineLog {
public:
    // Writes the line now when the calling thread owns OGRE (or no thread has
    // been named as the owner), else leaves it for the owner.
    static void write(const std::string& line);
    // Names the thread that owns OGRE from now on; a default id means the
    // caller's thread again (the render thread has ended). Lines still
    // waiting are written by the next owner.
    static void setOwner(std::thread::id owner);
    // The owner writes the lines other threads left.
    static void flush();
};

}  // namespace vandu
