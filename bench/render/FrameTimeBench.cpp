// Frame time of the simulation view in an 800 x 600 window with 1, 10 and 25
// robots driving forward in the running mode (real vehicles in the
// simulation scene, RCX outputs 0 and 2 forward), and its parts: the
// physics steps, the hand-over of the sensor readings and the drawing (with
// and without the terrain). The machine's other load shows in the figures.
// Figures are milliseconds per frame, mean and median of the sampled frames.
//
//   tests/render/with-xvfb.sh frame_time_bench ["OpenGL 3+ Rendering Subsystem"]
#include <OgreFrameListener.h>
#include <OgreMath.h>
#include <OgreRoot.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "model/Robot.h"
#include "physics/PhysicsScene.h"
#include "physics/RobotVehicle.h"
#include "render/MainFrameListener.h"
#include "render/RenderThread.h"
#include "render/SimulationScene.h"
#include "render/TerrainView.h"
#include "tests/render/StudioWindowRig.h"

namespace {

using Clock = std::chrono::steady_clock;
using vandu::test::StudioWindowRig;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
    double mean = 0, median = 0;
};

Figures summarise(std::vector<double> samples) {
    Figures f;
    if (samples.empty()) return f;
    for (double s : samples) f.mean += s;
    f.mean /= double(samples.size());
    std::sort(samples.begin(), samples.end());
    f.median = samples[samples.size() / 2];
    return f;
}

// Times from one frame start to the next, taken on the render thread.
class FrameClock : public Ogre::FrameListener {
public:
    bool frameStarted(const Ogre::FrameEvent&) override {
        const Clock::time_point now = Clock::now();
        if (counting_ && started_) intervals_.push_back(milliseconds(now - last_));
        last_ = now;
        started_ = true;
        return true;
    }
    void count(bool on) {
        counting_ = on;
        started_ = false;
    }
    const std::vector<double>& intervals() const { return intervals_; }

private:
    std::vector<double> intervals_;
    Clock::time_point last_;
    bool started_ = false;
    bool counting_ = false;
};

struct Row {
    int robots = 0;
    Figures frame, physics, sensors, render, bare;
    double speed = 0;  // of the first robot, units per second: they do drive
};

bool measure(const std::string& system, int robots, const std::string& folder, Row& row) {
    StudioWindowRig rig;
    std::string error;
    if (!rig.open(folder, system, error, true)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    FrameClock clock;
    Ogre::Vector3 start;
    vandu::Robot* first = nullptr;
    rig.onRenderThread([&] {
        // A ring around the maze, each robot heading along the ring.
        const double middle = 3000, radius = 600;
        for (int i = 0; i < robots; ++i) {
            const double angle = Ogre::Math::TWO_PI * i / robots;
            vandu::Robot& robot = rig.placeRobot(middle + radius * std::cos(angle), middle + radius * std::sin(angle), 3);
            robot.emulator().setMotorValue(0, 1);
            robot.emulator().setMotorValue(2, 1);
            if (first == nullptr) first = &robot;
        }
        Ogre::SceneNode* eye = rig.scene().playerCameraNode();
        eye->setPosition(3000, 900, 3000 + 1100);
        eye->lookAt(Ogre::Vector3(3000, 0, 3000), Ogre::Node::TS_WORLD);
        rig.scene().toggleRun();  // running mode: the RCX outputs drive
        rig.scene().setInputFocus(false);  // the camera stays where it is
        rig.registry().root()->addFrameListener(&clock);
    });
    rig.thread().setFrameRateLimit(0);  // what a frame costs, not the pacing
    if (!rig.start()) return false;
    rig.waitFrames(30);  // settle: robots land, caches warm
    auto firstAt = [&] {
        vandu::RobotVehicle* vehicle = vandu::SimulationScene::vehicleOf(*first);
        return vehicle != nullptr ? vehicle->robotNode()->_getDerivedPosition() : Ogre::Vector3::ZERO;
    };
    const Clock::time_point began = Clock::now();
    rig.onRenderThread([&] {
        start = firstAt();
        clock.count(true);
    });
    rig.waitFrames(150);
    Ogre::Vector3 end;
    rig.onRenderThread([&] {
        clock.count(false);
        end = firstAt();
    });
    row.speed = start.distance(end) / std::chrono::duration<double>(Clock::now() - began).count();
    row.robots = robots;
    row.frame = summarise(clock.intervals());

    // The parts, each on the render thread between frames.
    const double frameSeconds = std::max(row.frame.median, 1.0) / 1000.0;
    std::vector<double> physics, sensors, render, bare;
    rig.onRenderThread([&] {
        vandu::SimulationScene& scene = rig.scene();
        for (int i = 0; i < 50; ++i) {
            Clock::time_point t0 = Clock::now();
            scene.pushSensorValues();
            Clock::time_point t1 = Clock::now();
            scene.physics()->advance(frameSeconds);
            Clock::time_point t2 = Clock::now();
            sensors.push_back(milliseconds(t1 - t0));
            physics.push_back(milliseconds(t2 - t1));
        }
        scene.removeListeners();
        for (int i = 0; i < 50; ++i) {
            Clock::time_point t0 = Clock::now();
            rig.registry().root()->renderOneFrame();
            render.push_back(milliseconds(Clock::now() - t0));
        }
        // The same frames without the terrain: what drawing it costs.
        // Taken off the scene graph, not hidden: hiding cascades to every
        // built detail level, and showing them again would draw them all.
        Ogre::SceneNode* terrain = scene.sceneManager()->getSceneNode(vandu::TerrainView::nodeName);
        Ogre::SceneNode* terrainParent = terrain->getParentSceneNode();
        terrainParent->removeChild(terrain);
        for (int i = 0; i < 50; ++i) {
            Clock::time_point t0 = Clock::now();
            rig.registry().root()->renderOneFrame();
            bare.push_back(milliseconds(Clock::now() - t0));
        }
        terrainParent->addChild(terrain);
        scene.addListeners();
        rig.registry().root()->removeFrameListener(&clock);
    });
    row.physics = summarise(physics);
    row.sensors = summarise(sensors);
    row.render = summarise(render);
    row.bare = summarise(bare);
    rig.close();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string system = argc > 1 ? argv[1] : StudioWindowRig::legacyGl;
    int wxArgc = 1;
    if (!vandu::test::startWindowSystem(wxArgc, argv)) {
        std::fprintf(stderr, "cannot start wxWidgets (no display?)\n");
        return 1;
    }
    std::printf("Frame time of the simulation view, 800 x 600, %s (ms per frame, mean / median)\n", system.c_str());
    std::printf("%7s %17s %17s %17s %17s %17s %6s %6s\n", "robots", "frame", "physics", "sensors", "render",
                "render-terrain", "fps", "speed");
    int status = 0;
    for (int robots : {1, 10, 25}) {
        Row row;
        if (!measure(system, robots, VANDU_BENCH_DIR "/frame-time-" + std::to_string(robots), row)) {
            status = 1;
            continue;
        }
        std::printf("%7d %8.2f / %6.2f %8.3f / %6.3f %8.3f / %6.3f %8.2f / %6.2f %8.2f / %6.2f %6.1f %6.1f\n",
                    row.robots, row.frame.mean, row.frame.median, row.physics.mean, row.physics.median,
                    row.sensors.mean, row.sensors.median, row.render.mean, row.render.median, row.bare.mean,
                    row.bare.median,
                    row.frame.mean > 0 ? 1000.0 / row.frame.mean : 0.0, row.speed);
        std::fflush(stdout);
    }
    vandu::test::stopWindowSystem();
    return status;
}
