#pragma once

namespace vandu {

// Asked before every fixed physics step; returning false skips that step
// (its time is consumed all the same).
class StepListener {
public:
    virtual ~StepListener() = default;
    virtual bool preStep(double stepSize) = 0;
};

}  // namespace vandu
