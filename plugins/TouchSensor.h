#pragma once

#include "physics/ContactFilter.h"
#include "plugins/WorldSensor.h"

#include <atomic>
#include <ode/ode.h>

namespace vandu {

// A bumper switch: reads 1 when something touched the bumper's sensing box
// during the physics steps since the last reading, else 0 (the RCX touch
// sensor's boolean reading). It watches the contacts of its sensing box
// through an extra contact filter that lets every contact pass.
class TouchSensor : public WorldSensor, public ContactFilter {
public:
    enum class Side { Left, Right };
    explicit TouchSensor(Side side) : side_(side) {}
    ~TouchSensor() override;

    std::int32_t value() override;
    void detach() override;
    bool collision(ContactPoint& contact) override;

private:
    void stopWatching();

    Side side_;
    // Set on the render thread, read on the GUI thread by detach.
    std::atomic<SensorHost*> watchedBy_{nullptr};
    dGeomID sensingBox_ = nullptr;
    // What the host was last told this filter watches.
    bool narrowed_ = false;
    dGeomID narrowedTo_ = nullptr;
    bool touched_ = false;
};

class RightTouchSensor : public TouchSensor {
public:
    RightTouchSensor() : TouchSensor(Side::Right) {}
};

class LeftTouchSensor : public TouchSensor {
public:
    LeftTouchSensor() : TouchSensor(Side::Left) {}
};

}  // namespace vandu
