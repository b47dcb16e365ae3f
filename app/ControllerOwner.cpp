#include "app/ControllerOwner.h"

#include "model/Robot.h"
#include "render/EngineRenderSide.h"

namespace vandu {

ControllerOwner::ControllerOwner() : ControllerOwner(EngineRenderSide::configFolder()) {}

// The engine side keeps a reference to core_, made right after it; it calls
// core_ only once a render window exists.
ControllerOwner::ControllerOwner(const std::string& configFolder)
    : engine_(std::make_unique<EngineRenderSide>(configFolder, core_)), core_(*engine_) {
    Robot::setSensorAttacher(engine_.get());
}

ControllerOwner::~ControllerOwner() {
    Robot::setSensorAttacher(nullptr);
    core_.requestRenderStop();
}

}  // namespace vandu
