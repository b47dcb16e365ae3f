#pragma once

#include "model/RunSpeed.h"

namespace vandu {

// How many steps of a run on simulated time a frame makes. Paused: none;
// 1x, 2x and 4x: as many as the frame's real time asks at that speed (what
// is left of a step waits for the next frame; beyond kMaxStepsPerFrame the
// time is let go, and counted); after requestStep(): one, then the run is
// paused; Fastest: as many as fit in kFastestBudgetSeconds of the frame,
// which the caller times. Render thread.
class LockstepPace {
public:
    static constexpr double kStepSeconds = 0.01;
    static constexpr int kMaxStepsPerFrame = 100;
    static constexpr double kFastestBudgetSeconds = 0.02;

    struct Frame {
        int steps = 0;
        // Fastest: step until the budget is used up (at least one step).
        bool untilBudget = false;
        // Real seconds of this frame that no step stands for.
        double lostSeconds = 0.0;
    };

    // The new speed starts from a clean slate: no part of a step is carried.
    void setSpeed(RunSpeed speed);
    RunSpeed speed() const { return speed_; }
    void requestStep();
    Frame plan(double elapsedSeconds);

private:
    RunSpeed speed_ = RunSpeed::RealTime;
    bool stepRequested_ = false;
    double carried_ = 0.0;  // simulated seconds owed, less than a step after each frame
};

}  // namespace vandu
