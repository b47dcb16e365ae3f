#pragma once

#include "model/ControllerCore.h"

#include <memory>
#include <string>

namespace vandu {

class EngineRenderSide;

// The simulation controller of one run of the program, in its two parts:
// - the engine side (the engine, the render window with its scenes, the
//   render thread), made first and deleted last, and the attacher of every
//   new robot sensor;
// - the controller core: the open simulation, the state that tells the
//   windows which commands make sense, and what each request asks of the
//   engine side.
// The application makes one and hands its parts to the windows; tests make
// theirs the same way. GUI thread.
class ControllerOwner {
public:
    // The engine's configuration from the media folder's "/config/" folder.
    ControllerOwner();
    explicit ControllerOwner(const std::string& configFolder);
    // Ends the render loop and waits for it (normally the main frame's close
    // has done so already): the robots' bodies must not go while frames
    // still step them. Then the core goes with the robots and the
    // simulation, the engine side last.
    ~ControllerOwner();
    ControllerOwner(const ControllerOwner&) = delete;
    ControllerOwner& operator=(const ControllerOwner&) = delete;

    ControllerCore& core() { return core_; }
    EngineRenderSide& engine() { return *engine_; }

private:
    std::unique_ptr<EngineRenderSide> engine_;
    ControllerCore core_;
};

}  // namespace vandu
