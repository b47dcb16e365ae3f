/*
 * Advances all robots and the physics together in fixed steps. loadPrograms comes first, then
 * start, then step over and over until allEnded or the caller stops. Within a step only the
 * emulators run in parallel; sensors, infrared, motors and physics are handled on the caller's
 * thread, in robot order where there is one. finishStep then moves the clock and records which
 * programs ended.
 */
#include "world/LockstepRun.h"

#include "model/Robot.h"
#include "physics/MotorOutputs.h"
#include "physics/PhysicsScene.h"
#include "physics/RobotVehicle.h"
#include "physics/SensorVehicles.h"

#include <algorithm>
#include <thread>

namespace vandu {

namespace {

// With 8 cores and 3 robots this gives 2 workers, the caller being the third. An unknown core
// count is reported as 0 and taken as 1, which leaves no workers.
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

LockstepRun::LockstepRun(std::vector<Robot*> robots, PhysicsScene& physics, int brickRate, bool parallel)
    : robots_(std::move(robots)), physics_(physics), brickRate_(brickRate), pool_(poolSize(parallel, robots_.size())) {
    for (Robot* robot : robots_) {
        Brick brick;
        brick.robot = robot;
        bricks_.push_back(brick);
    }
}

std::vector<Robot*> LockstepRun::loadPrograms() {
    std::vector<Robot*> failed;
    for (Brick& brick : bricks_) {
        // Done even for a robot without a program, since runBricks advances every emulator.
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
    readSensors();
    runBricks();
    deliverInfrared();
    driveMotors();
    stepPhysics();
    finishStep();
}

void LockstepRun::readSensors() {
    // Readings of the world as the last step left it.
    physics_.sensorVehicles().pushSensorValues(robots_);
}

void LockstepRun::runBricks() {
    // An absolute time, not a duration: 10 in the first step, 20 in the second.
    const std::uint32_t until = nowMs_ + kStepMs;
    pool_.runAll(bricks_.size(), [&](std::size_t i) {
        // Each task writes only its own entry, so the entries need no lock; the sum is left to
        // finishStep, after the batch.
        Brick& brick = bricks_[i];
        brick.instructions = brick.robot->emulator().advanceTo(until).instructions;
    });
}

void LockstepRun::deliverInfrared() {
    // In robot order, whichever engine sent first on the host.
    for (Brick& brick : bricks_) brick.robot->emulator().deliverInfrared();
}

void LockstepRun::driveMotors() {
    const double elapsed = kStepMs / 1000.0;
    for (Brick& brick : bricks_) {
        // A robot whose vehicle was not built still runs its program, but drives nothing.
        if (RobotVehicle* vehicle = SensorVehicles::vehicleOf(*brick.robot))
            driveFromRcx(*vehicle, brick.robot->emulator(), elapsed);
    }
}

void LockstepRun::stepPhysics() { physics_.advanceOneStep(); }

void LockstepRun::finishStep() {
    nowMs_ += kStepMs;
    for (Brick& brick : bricks_) {
        instructions_ += brick.instructions;
        // The end is recorded once, with its exception; a program that never started is not
        // counted as ended.
        if (brick.started && !brick.ended && !running(brick.robot->emulator().state())) {
            brick.ended = true;
            brick.exception = brick.robot->emulator().uncaughtException();
        }
    }
}

bool LockstepRun::allEnded() const {
    // True at once when no program started.
    return std::all_of(bricks_.begin(), bricks_.end(),
                       [](const Brick& brick) { return !brick.started || brick.ended; });
}

ProgramOutcome LockstepRun::outcome(std::size_t robot) const {
    if (robot >= bricks_.size()) return ProgramOutcome::NoProgram;
    const Brick& brick = bricks_[robot];
    if (!brick.started) return ProgramOutcome::NoProgram;
    if (!brick.ended) return ProgramOutcome::Running;
    return brick.exception.empty() ? ProgramOutcome::Finished : ProgramOutcome::UncaughtException;
}

std::string LockstepRun::exceptionOf(std::size_t robot) const {
    return robot < bricks_.size() ? bricks_[robot].exception : std::string();
}

}  // namespace vandu
