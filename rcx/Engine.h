#pragma once

#include "EmulatorState.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vandu {

class Emulator;

// One robot's leJOS virtual machine: it reads a program image and runs it on
// a worker thread of its own, interleaving the program's Java threads itself.
// Everything it exchanges with the simulation goes through its owner Emulator.
class Engine {
public:
    explicit Engine(Emulator& owner);
    ~Engine();                 // joins the worker thread if it was launched
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Reads and checks the image (unless a program runs or is paused) and
    // returns the new state.
    EmulatorState open(const std::string& path);
    // Lets the worker thread run: it runs the program, then asks the owner to
    // reset and notifies a state change. Returns false when already launched.
    bool launch();
    // Holds the program before its next instruction until resume().
    EmulatorState pause();
    void resume();
    EmulatorState state() const;

    bool launched() const;
    bool threadEnded() const;  // the worker thread has left its entry function
    void join();               // waits for the worker thread; no-op on itself

    // Runs the loaded program on the calling thread until it ends (tests and
    // tools). Returns 0, or -1 when threading could not be set up.
    int runEngine();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vandu
