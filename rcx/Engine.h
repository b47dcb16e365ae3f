#pragma once

#include "EmulatorState.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vandu {

class Emulator;
class Machine;
class ProgramImage;

// One robot's leJOS virtual machine: it reads a program image and runs it on
// a worker thread of its own, interleaving the program's Java threads itself.
// Everything it exchanges with the simulation goes through its owner Emulator.
class Engine {
public:
    static constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

    explicit Engine(Emulator& owner);
    ~Engine();                 // joins the worker thread if it was launched
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Reads and checks the image (unless a program runs or is paused) and
    // returns the new state.
    EmulatorState open(const std::string& path);
    // As open(), with the image's bytes already in memory; `name` stands for
    // the path in the log and console lines.
    EmulatorState openImage(std::vector<std::uint8_t> bytes, const std::string& name);
    // Reads the file and installs it as the image: 0, or a negative status
    // (image::LoadStatus) with its log line.
    int load(const std::string& path);

    // Lets the worker thread run: it runs the program, then asks the owner to
    // reset and notifies a state change. Returns false when already launched.
    // A loaded program's state is ProgramRunning when it returns.
    bool launch();
    // Holds the program before its next instruction until resume(). A
    // program in lockstep is held between two slices instead: a slice under
    // way on another thread ends first, and no slice runs until resume().
    EmulatorState pause();
    // After pause(): returns once the program is held between two
    // instructions (or its run is over), so nothing it does is still under way.
    void waitUntilHeld();
    void resume();
    EmulatorState state() const;

    bool launched() const;
    bool threadEnded() const;  // the worker thread has left its entry function
    void join();               // waits for the worker thread; no-op on itself

    // Runs the loaded program on the calling thread until it ends (tests and
    // tools), or until `budget` instructions have run. Returns 0, or -1 when
    // no image is loaded or threading could not be set up.
    int runEngine(std::uint64_t budget = kUnbounded);

    // Lockstep with a simulation, instead of launch(): the program runs only
    // inside advance(), on the caller's thread, against simulated time.
    // Marks a loaded program running; false when none is loaded or the
    // engine was started already.
    bool startStepped();
    struct Slice {
        std::uint64_t instructions = 0;  // interpreted in this slice
        bool running = false;            // the program goes on after it
    };
    // Runs the program from simulated millisecond fromMs to toMs, perMs
    // instructions to the millisecond. A program that ends resets the owner
    // and notifies it, as a threaded run does at its end.
    Slice advance(std::uint32_t fromMs, std::uint32_t toMs, std::uint64_t perMs);
    // Ends a program in lockstep now, as the stop request would in its next
    // slice (after a slice under way on another thread): nobody may be
    // about to advance it again. False when it was not running in lockstep.
    bool endStepped();

    // Read-only views for tests and tools, valid while no run is in progress:
    // the run that ended last (null before the first) and the image.
    const Machine* lastRun() const;
    const ProgramImage& image() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vandu
