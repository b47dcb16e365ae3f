#pragma once

namespace vandu {

// The program state of one robot's emulated RCX. The numbers are shown to
// users and compared by callers, so they are part of the interface.
enum class EmulatorState : int {
    Stopped = 1,         // fresh engine, nothing loaded
    ProgramLoaded = 2,
    ProgramRunning = 3,
    ProgramPaused = 4,
    LoadFailed = 9,
};

}  // namespace vandu
