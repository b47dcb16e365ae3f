#pragma once

#include "world/EnginePool.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vandu {

class PhysicsScene;
class Robot;

// How a robot's program stands.
enum class ProgramOutcome { NoProgram, Running, Finished, UncaughtException };

// The simulation in lockstep: one clock for the physics and every brick.
// Each step of 0.01 s hands the sensor readings to the bricks, runs every
// brick's program up to the step's end (in parallel, each on its own
// budget), delivers the infrared bytes sent meanwhile in robot order, drives
// the motors from the bricks' outputs and steps the physics. Nothing
// depends on the host's clock or on which engine finished first. The robots
// keep their vehicles and sensors while the run lasts.
class LockstepRun {
public:
    static constexpr std::uint32_t kStepMs = 10;
    // Instructions a brick runs per simulated millisecond, unless told
    // otherwise: of the order of what the brick's own interpreter managed.
    // Its 16 MHz processor ran a few million machine instructions a second,
    // and the interpreter needs a few dozen of them for each bytecode.
    static constexpr int kDefaultBrickRate = 100;

    // brickRate: instructions each brick runs per simulated millisecond.
    // parallel: run the engines on worker threads; otherwise one after the
    // other on the caller's thread (the outcome is the same).
    LockstepRun(std::vector<Robot*> robots, PhysicsScene& physics, int brickRate, bool parallel);

    // Puts every robot's emulator in lockstep and loads its program image.
    // Returns the robots whose image would not load (none loaded means
    // none has a program, which is not a failure).
    std::vector<Robot*> loadPrograms();
    // Starts every loaded program.
    void start();
    // One step of kStepMs, its stages in order.
    void step();

    std::uint32_t nowMs() const { return nowMs_; }
    // Every robot that had a program has ended it.
    bool allEnded() const;
    ProgramOutcome outcome(std::size_t robot) const;
    // The class of the uncaught exception that ended a robot's program.
    std::string exceptionOf(std::size_t robot) const;
    std::uint64_t instructions() const { return instructions_; }
    int workers() const { return pool_.workers(); }

private:
    struct Brick {
        Robot* robot = nullptr;
        bool started = false;
        bool ended = false;
        std::string exception;
        std::uint64_t instructions = 0;  // of the step being run
    };

    // The stages of a step.
    void readSensors();
    void runBricks();
    void deliverInfrared();
    void driveMotors();
    void stepPhysics();
    // After the step: the clock, the instructions run, the programs ended.
    void finishStep();

    std::vector<Robot*> robots_;
    PhysicsScene& physics_;
    int brickRate_;
    std::vector<Brick> bricks_;
    EnginePool pool_;
    std::uint32_t nowMs_ = 0;
    std::uint64_t instructions_ = 0;
};

}  // namespace vandu
