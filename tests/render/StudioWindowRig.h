#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/Simulation.h"
#include "render/InputState.h"
#include "render/RenderCommand.h"
#include "render/SceneRegistry.h"
#include "tests/render/SceneTestController.h"
#include "tests/support/EngineFolder.h"
#include "tests/support/EventPump.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WindowSystem.h"

class wxFrame;
class wxWindow;

namespace Ogre {
class RenderWindow;
}

namespace vandu {
class LogoScene;
class MainFrameListener;
class RenderEngine;
class RenderPanel;
class RenderThread;
class RobotConfScene;
class SimulationScene;
}  // namespace vandu

namespace vandu::test {

using testing::pumpEvents;
using testing::Screenshot;
using testing::startWindowSystem;
using testing::stopWindowSystem;

// The 3D view as the program has it, on a real display: an 800 x 600 frame
// with the render panel, the engine from the media folder's configuration
// with the chosen render system, the render window, the three scenes and the
// main frame listener, and an open simulation on the media's terrain. OGRE
// work goes through onRenderThread() once the window exists.
class StudioWindowRig : public SceneTestController {
public:
    static constexpr const char* legacyGl = testing::kLegacyGl;
    static constexpr const char* gl3Plus = testing::kGl3Plus;

    StudioWindowRig();
    ~StudioWindowRig() override;
    StudioWindowRig(const StudioWindowRig&) = delete;
    StudioWindowRig& operator=(const StudioWindowRig&) = delete;

    // folder is made afresh and holds the engine's configuration and logs.
    // False with error set when some part could not be made. quiet keeps
    // the engine's logs off the console (they still go to their files).
    bool open(const std::string& folder, const std::string& renderSystem, std::string& error, bool quiet = false);
    // Starts the rendering loop.
    bool start();
    // Stops the loop and takes everything down, the frame last.
    void close();

    // Runs work on the thread that owns OGRE and waits for it.
    bool onRenderThread(RenderCommand work);
    // Waits until the loop has drawn a few more frames.
    bool waitFrames(int frames);

    // A new robot of the simulation placed at (x, ground + lift, z);
    // render thread.
    Robot& placeRobot(double x, double z, double lift);
    double groundAt(double x, double z) const;

    SimulationScene& scene() { return *simulationScene_; }
    RobotConfScene& studio() { return *robotConfScene_; }
    MainFrameListener& mainListener() { return *mainListener_; }
    SceneRegistry& registry() { return registry_; }
    Ogre::RenderWindow* window() const { return window_; }
    RenderThread& thread() { return *thread_; }
    wxWindow* panel() const { return panel_; }
    InputState& input();
    std::string log() const;

private:
    std::string folder_;
    wxFrame* frame_ = nullptr;
    wxWindow* panel_ = nullptr;
    std::unique_ptr<RenderEngine> engine_;
    std::unique_ptr<RenderThread> thread_;
    SceneRegistry registry_;
    std::unique_ptr<RenderPanel> renderPanel_;
    Ogre::RenderWindow* window_ = nullptr;
    std::unique_ptr<SimulationScene> simulationScene_;
    std::unique_ptr<RobotConfScene> robotConfScene_;
    std::unique_ptr<LogoScene> logoScene_;
    std::unique_ptr<MainFrameListener> mainListener_;
};

}  // namespace vandu::test
