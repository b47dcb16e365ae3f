/*
 * Advances the bricks and the physics together in fixed steps and records how each program ended.
 * loadPrograms comes first, then start, then step as often as the caller likes; bricks_ keeps the
 * order of world.robots(), so the index given to outcome and exceptionOf is the robot's place
 * there. Only the engines run on the pool, and the other parts of a step stay on the caller's
 * thread.
 */
#include "tools/vandu-sim/LockstepRun.h"

#include "model/Robot.h"
#include "physics/MotorOutputs.h"
#include "physics/PhysicsScene.h"
#include "physics/RobotVehicle.h"
#include "tools/vandu-sim/SimWorld.h"

#include <algorithm>
#include <thread>

namespace vandu::sim {

namespace {

// Counts the workers besides the caller: 8 cores and 3 robots give 2. hardware_concurrency may
// return 0, which is taken as one core and gives no workers.
int poolSize(bool parallel, std::size_t robots) {
    if (!parallel || robots < 2) return 0;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The caller runs engines too.
    return static_cast<int>(std::min<std::size_t>(cores, robots) - 1);
}

bool running(EmulatorState state) {
    return state == EmulatorState::ProgramRunning || state == EmulatorState::ProgramPaused;
}

}  // namespace

LockstepRun::LockstepRun(SimWorld& world, int brickRate, bool parallel)
    : world_(world), brickRate_(brickRate), pool_(poolSize(parallel, world.robots().size())) {
    for (Robot* robot : world.robots()) {
        Brick brick;
        brick.robot = robot;
        bricks_.push_back(brick);
    }
}

std::vector<Robot*> LockstepRun::loadPrograms() {
    std::vector<Robot*> failed;
    for (Brick& brick : bricks_) {
        brick.robot->emulator().runInLockstep(brickRate_);
        if (brick.robot->settings().programBinary.empty()) continue;
        if (!brick.robot->loadProgram()) failed.push_back(brick.robot);
    }
    return failed;
}

void LockstepRun::start() {
    for (Brick& brick : bricks_) brick.started = brick.robot->start();
}

void LockstepRun::step() {
    // Readings of the world as the last step left it.
    for (Brick& brick : bricks_) brick.robot->pushSensorValues();
    runEngines();
    for (Brick& brick : bricks_) brick.robot->emulator().deliverInfrared();
    driveMotors();
    world_.physics().advanceOneStep();
    nowMs_ += kStepMs;
    for (Brick& brick : bricks_) {
        instructions_ += brick.instructions;
        // The end is recorded once, in the first step after which the program no longer runs; a
        // paused program counts as running.
        if (brick.started && !brick.ended && !running(brick.robot->emulator().state())) {
            brick.ended = true;
            brick.exception = brick.robot->emulator().uncaughtException();
        }
    }
}

void LockstepRun::runEngines() {
    const std::uint32_t until = nowMs_ + kStepMs;
    pool_.runAll(bricks_.size(), [&](std::size_t i) {
        // Each task writes to its own brick, so no lock is needed; step adds up the instructions
        // after runAll has returned.
        Brick& brick = bricks_[i];
        brick.instructions = brick.robot->emulator().advanceTo(until).instructions;
    });
}

void LockstepRun::driveMotors() {
    const double elapsed = kStepMs / 1000.0;
    for (Brick& brick : bricks_) {
        if (RobotVehicle* vehicle = SimWorld::vehicleOf(*brick.robot))
            driveFromRcx(*vehicle, brick.robot->emulator(), elapsed);
    }
}

bool LockstepRun::allEnded() const {
    // Robots that did not start count as ended, so with none started this is true at once.
    return std::all_of(bricks_.begin(), bricks_.end(),
                       [](const Brick& brick) { return !brick.started || brick.ended; });
}

ProgramOutcome LockstepRun::outcome(std::size_t robot) const {
    const Brick& brick = bricks_.at(robot);
    if (!brick.started) return ProgramOutcome::NoProgram;
    if (!brick.ended) return ProgramOutcome::Running;
    return brick.exception.empty() ? ProgramOutcome::Finished : ProgramOutcome::UncaughtException;
}

std::string LockstepRun::exceptionOf(std::size_t robot) const { return bricks_.at(robot).exception; }

}  // namespace vandu::sim
