/*
 * Steps a lockstep run frame by frame and records it. After start has loaded the programs and
 * taken the sample at 0, advance makes the steps a frame allows, and stepOnce samples and logs
 * after each. At the plan's end the owner calls finish, after which advance makes no more steps.
 */
#include "render/SimulatedRun.h"

#include "model/Robot.h"
#include "physics/PhysicsScene.h"
#include "physics/PhysicsWorld.h"
#include "render/RenderEngine.h"
#include "world/LockstepRun.h"
#include "world/RunRecord.h"

#include <chrono>
#include <cstdio>

namespace vandu {

namespace {

// Puts the time in seconds before the text: 61005 ms gives "61.005 ".
std::string stamped(std::uint32_t ms, const std::string& text) {
    char time[32];
    std::snprintf(time, sizeof time, "%u.%03u ", ms / 1000, ms % 1000);
    return time + text;
}

}  // namespace

SimulatedRun::SimulatedRun(std::vector<Robot*> robots, PhysicsScene& physics, const RunPlan& plan)
    : robots_(std::move(robots)),
      physics_(physics),
      plan_(plan),
      run_(std::make_unique<LockstepRun>(robots_, physics, LockstepRun::kDefaultBrickRate, true)),
      record_(std::make_unique<RunRecord>(robots_, "vandu")) {}

SimulatedRun::~SimulatedRun() {
    std::string ignored;
    // Needs run_ for the time of the last sample, so it comes before the resets; after abandon or
    // an earlier finish it does nothing.
    finish(ignored);
    record_.reset();
    run_.reset();
    if (abandoned_) return;
    for (Robot* robot : robots_) robot->emulator().runInLockstep(0);
}

void SimulatedRun::abandon() {
    abandoned_ = true;
    finished_ = true;
}

bool SimulatedRun::start(std::string& error) {
    for (Robot* robot : run_->loadPrograms())
        RenderEngine::log("The program image of robot " + robot->settings().name +
                          " did not load: " + robot->settings().programBinary);
    // Without a trace path there is nothing to open, which counts as success.
    const bool traced = plan_.tracePath.empty() || record_->openTrace(plan_.tracePath, error);
    run_->start();
    record_->sample(0);
    return traced;
}

std::uint32_t SimulatedRun::nowMs() const { return run_->nowMs(); }

bool SimulatedRun::atEnd() const { return plan_.endMs != 0 && run_->nowMs() >= plan_.endMs; }

void SimulatedRun::stepOnce() {
    run_->step();
    const std::uint32_t now = run_->nowMs();
    // The robots' log lines stay with their pages: only the samples are
    // taken here.
    record_->sampleIfDue(now);
    if (PhysicsWorld* world = physics_.world())
        for (const std::string& note : world->takeNotes()) RenderEngine::log(stamped(now, note));
}

int SimulatedRun::advance(const LockstepPace::Frame& frame) {
    if (finished_) return 0;
    int made = 0;
    if (frame.untilBudget) {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration<double>(LockstepPace::kFastestBudgetSeconds);
        // The clock is read after each step, so a frame makes at least one step before the end,
        // and the last step may overrun the budget.
        do {
            if (atEnd()) break;
            stepOnce();
            ++made;
        } while (std::chrono::steady_clock::now() < deadline);
        return made;
    }
    for (; made < frame.steps && !atEnd(); ++made) stepOnce();
    return made;
}

bool SimulatedRun::finish(std::string& error) {
    if (finished_) return true;
    // Set before writing, so a failed write is reported once and a later call returns true.
    finished_ = true;
    record_->sampleEnd(run_->nowMs());
    return record_->finish(error);
}

}  // namespace vandu
