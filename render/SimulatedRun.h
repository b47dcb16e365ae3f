#pragma once

#include "model/RunPlan.h"
#include "render/LockstepPace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vandu {

class LockstepRun;
class PhysicsScene;
class Robot;
class RunRecord;

// A run of the window on simulated time: vandu-sim's lockstep run over the
// scene's robots and physics world, at vandu-sim's brick rate, with the
// trace the plan asks for. Frames step it as their pace says; it holds at
// the plan's end. Render thread (the bricks may run on the run's workers).
class SimulatedRun {
public:
    SimulatedRun(std::vector<Robot*> robots, PhysicsScene& physics, const RunPlan& plan);
    // Puts every brick back on the host's clock.
    ~SimulatedRun();
    SimulatedRun(const SimulatedRun&) = delete;
    SimulatedRun& operator=(const SimulatedRun&) = delete;

    // Puts the bricks in lockstep, loads and starts their programs, opens
    // the trace and samples the start, as vandu-sim begins. False (with the
    // reason) when the trace cannot be written; the run goes on without it.
    bool start(std::string& error);
    // The steps of one frame: its count, or as many as fit in the pace's
    // budget; never past the plan's end. Returns the steps made.
    int advance(const LockstepPace::Frame& frame);
    std::uint32_t nowMs() const;
    // The plan's end is reached (never, without one).
    bool atEnd() const;
    bool finished() const { return finished_; }
    // Writes the last sample (at an end that is no sample time) and closes
    // the trace; false (with the reason) when writing it failed. Once.
    bool finish(std::string& error);
    // The robots are gone or going (the program ends): the run lets go of
    // them untouched; what the trace holds so far is kept.
    void abandon();

private:
    void stepOnce();

    std::vector<Robot*> robots_;
    PhysicsScene& physics_;
    RunPlan plan_;
    std::unique_ptr<LockstepRun> run_;
    std::unique_ptr<RunRecord> record_;
    bool finished_ = false;
    bool abandoned_ = false;
};

}  // namespace vandu
