#pragma once

namespace vandu {

// Told after every change of the simulation controller.
class StateListener {
public:
    virtual ~StateListener() = default;
    virtual void refresh() = 0;
};

}  // namespace vandu
