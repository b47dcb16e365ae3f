#pragma once

#include <gtest/gtest.h>

#include <OgreFrameListener.h>
#include <OgreLog.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/Simulation.h"
#include "render/InputState.h"
#include "render/SceneRegistry.h"
#include "render/SimulationScene.h"
#include "tests/render/SceneTestController.h"
#include "tests/render/StudioTestEngine.h"

namespace vandu {
class RobotVehicle;
}

namespace vandu::test {

// The program's engine without a render system (no display needed): the
// media folder's resources and overlays, the studio and simulation views in a
// registry, and the simulation scene of an open simulation on the media's
// terrain, active in configuration mode. The program's log is kept in memory.
class SimulationSceneFixture : public ::testing::Test, public Ogre::LogListener {
protected:
    void SetUp() override;
    void TearDown() override;

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                       bool&) override {
        std::lock_guard<std::mutex> guard(logMutex);
        log.push_back(message);
    }

    // One frame of the render loop through the root: frame started and
    // frame ended of every registered listener. False when a listener ended
    // the loop.
    bool frame(double seconds);
    // Lines of the program's log equal to text, since the last clearLog.
    int logged(const std::string& text) const;
    void clearLog() {
        std::lock_guard<std::mutex> guard(logMutex);
        log.clear();
    }

    // A new robot of the simulation (with the sensors its plug-ins make),
    // placed with the marker at (x, ground + lift, z).
    Robot& addPlacedRobot(double x, double z, double lift = 3.0);
    Robot& addRobot();
    void putMarker(double x, double z, double lift);
    // The terrain height under (x, z).
    double groundAt(double x, double z) const;
    RobotVehicle* vehicleOf(Robot& robot) const;
    // The name of the node the camera hangs at, or "".
    std::string cameraParent() const;
    void press(KeyCode key) { input.keyDown(key); }
    void release(KeyCode key) { input.keyUp(key); }

    std::unique_ptr<StudioTestEngine> studio;
    SceneRegistry* registry = nullptr;  // the studio engine's
    SceneTestController controller;
    InputState input;
    std::unique_ptr<SimulationScene> scene;
    std::vector<std::string> log;
    mutable std::mutex logMutex;  // lines may come from any thread
};

}  // namespace vandu::test
