// Frame time of the simulation view in an 800 x 600 window: the example
// world (its three robots where the example simulation puts them, one
// obstacle of each kind of the media folder, the maze) and the same world
// with more robots on the arena, 25 at most, all driving forward in the
// running mode (RCX outputs 0 and 2 forward). Each world is seen from the
// start view (high over the arena, looking down) and from a low view just
// behind the first robot, which sees the terrain out to the horizon. Each
// is run on the host's clock and on simulated time at real time (the
// lockstep run steps the bricks and the physics in the frame).
// Reported: the frame and its parts (the physics steps, the hand-over of
// the sensor readings, the drawing with and without the terrain), the
// terrain's share of the drawing, the triangles drawn in all and those of
// the terrain. The machine's other load shows in the figures. Figures are
// milliseconds per frame, mean and median of the sampled frames.
//
//   tests/support/with-xvfb.sh frame_time_bench [--shots PREFIX] ["OpenGL 3+ Rendering Subsystem"]
//
// With --shots, the example world's two views are also written as pictures
// PREFIX-start.png and PREFIX-low.png (the robots at rest, before they
// drive), cut to the view.
#include <OgreFrameListener.h>
#include <OgreMath.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneNode.h>

#include <wx/window.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "model/Obstacle.h"
#include "model/ObstacleLibrary.h"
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

// Processor time of the whole process in milliseconds: the render thread and
// the software rasteriser's own threads. Unlike the time on the clock it
// hardly grows when other programs share the processors.
double processMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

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

enum class View { Start, Low };
enum class Clocking { Host, Simulated };

const char* nameOf(Clocking clock) { return clock == Clocking::Host ? "host" : "sim1x"; }

const char* nameOf(View view) { return view == View::Start ? "start" : "low"; }

struct Row {
    int robots = 0;
    View view = View::Start;
    Clocking clocking = Clocking::Host;
    Figures frame, physics, sensors, render, bare;
    double renderCpu = 0, bareCpu = 0;  // processor milliseconds per drawing
    std::size_t triangles = 0, bareTriangles = 0;
    double speed = 0;  // of the first robot, units per second: they do drive
};

// Where the example simulation puts its robots; the others stand in two
// rows on the flat arena between them and the maze, in the start view.
struct Spot {
    double x, z;
};
const Spot kExampleRobots[] = {{2880, 2450}, {3120, 2450}, {3000, 2350}};
constexpr double kObstacleRowZ = 2200, kFirstObstacleX = 2900, kObstacleSpacing = 100;

Spot robotSpot(int index) {
    if (index < 3) return kExampleRobots[index];
    const int extra = index - 3;
    return {2500.0 + 100.0 * (extra % 11), 2550.0 + 100.0 * (extra / 11)};
}

// The example's obstacles: one of each template, in a row.
void addExampleObstacles(StudioWindowRig& rig) {
    const vandu::ObstacleLibrary library(VANDU_MEDIA_DIR "/obstacles/");
    double x = kFirstObstacleX;
    for (const vandu::Obstacle& templ : library.templates()) {
        vandu::Obstacle obstacle = vandu::Obstacle::placedFrom(templ);
        obstacle.position = {float(x), float(rig.groundAt(x, kObstacleRowZ)), float(kObstacleRowZ)};
        rig.simulation()->addObstacle(obstacle);
        x += kObstacleSpacing;
    }
    rig.scene().buildObstacles();
}

void placeCamera(StudioWindowRig& rig, View view) {
    vandu::SimulationScene& scene = rig.scene();
    scene.resetCameraView();
    if (view == View::Start) return;
    // Where a robot's own camera hangs: 20 above and 50 behind it, looking
    // along the robot's way toward -z, a little down.
    const Spot robot = kExampleRobots[0];
    const double ground = rig.groundAt(robot.x, robot.z);
    Ogre::SceneNode* eye = scene.playerCameraNode();
    eye->setPosition(Ogre::Real(robot.x), Ogre::Real(ground + 20), Ogre::Real(robot.z + 50));
    eye->lookAt(Ogre::Vector3(Ogre::Real(robot.x), Ogre::Real(ground), Ogre::Real(robot.z - 60)),
                Ogre::Node::TS_WORLD);
}

// The view's part of the screen, written to path.
bool keepView(StudioWindowRig& rig, const std::string& path) {
    vandu::testing::pumpEvents(100);
    if (!vandu::testing::keepScreenshot(path)) return false;
    const wxPoint at = rig.panel()->GetScreenPosition();
    const wxSize size = rig.panel()->GetSize();
    const std::string crop = "convert '" + path + "' -crop " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                             "+" + std::to_string(at.x) + "+" + std::to_string(at.y) + " +repage '" + path + "'";
    return std::system(crop.c_str()) == 0;
}

bool measure(const std::string& system, int robots, View view, Clocking clocking, const std::string& folder,
             const std::string& shot, Row& row) {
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
        for (int i = 0; i < robots; ++i) {
            const Spot spot = robotSpot(i);
            vandu::Robot& robot = rig.placeRobot(spot.x, spot.z, 3);
            if (first == nullptr) first = &robot;
        }
        addExampleObstacles(rig);
        placeCamera(rig, view);
        rig.input().setFocused(false);  // the camera stays where it is
        rig.registry().root()->addFrameListener(&clock);
    });
    rig.thread().setFrameRateLimit(0);  // what a frame costs, not the pacing
    if (!rig.start()) return false;
    rig.waitFrames(30);  // settle: robots land, caches warm
    if (!shot.empty() && !keepView(rig, shot)) std::fprintf(stderr, "no picture %s\n", shot.c_str());
    rig.onRenderThread([&] {
        for (vandu::Robot* robot : rig.scene().robots()) {
            robot->emulator().setMotorValue(0, 1);
            robot->emulator().setMotorValue(2, 1);
        }
        vandu::RunPlan plan;
        plan.simulatedTime = clocking == Clocking::Simulated;
        rig.scene().setRunPlan(plan);
        rig.scene().pace().setSpeed(vandu::RunSpeed::RealTime);
        rig.scene().toggleRun();  // running mode: the RCX outputs drive
    });
    rig.waitFrames(10);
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
    row.view = view;
    row.clocking = clocking;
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
        Ogre::Root* root = rig.registry().root();
        double cpu = processMilliseconds();
        for (int i = 0; i < 50; ++i) {
            Clock::time_point t0 = Clock::now();
            root->renderOneFrame();
            render.push_back(milliseconds(Clock::now() - t0));
        }
        row.renderCpu = (processMilliseconds() - cpu) / 50;
        row.triangles = rig.window()->getStatistics().triangleCount;
        // The same frames without the terrain: what drawing it costs.
        // Taken off the scene graph, not hidden: hiding cascades to every
        // built detail level, and showing them again would draw them all.
        Ogre::SceneNode* terrain = scene.sceneManager()->getSceneNode(vandu::TerrainView::nodeName);
        Ogre::SceneNode* terrainParent = terrain->getParentSceneNode();
        terrainParent->removeChild(terrain);
        cpu = processMilliseconds();
        for (int i = 0; i < 50; ++i) {
            Clock::time_point t0 = Clock::now();
            root->renderOneFrame();
            bare.push_back(milliseconds(Clock::now() - t0));
        }
        row.bareCpu = (processMilliseconds() - cpu) / 50;
        row.bareTriangles = rig.window()->getStatistics().triangleCount;
        terrainParent->addChild(terrain);
        scene.addListeners();
        root->removeFrameListener(&clock);
    });
    row.physics = summarise(physics);
    row.sensors = summarise(sensors);
    row.render = summarise(render);
    row.bare = summarise(bare);
    rig.close();
    return true;
}

void print(const Row& row) {
    const double terrainShare =
        row.render.median > 0 ? 100.0 * std::max(0.0, row.render.median - row.bare.median) / row.render.median : 0.0;
    const long terrainTriangles = long(row.triangles) - long(row.bareTriangles);
    std::printf("%6d %5s %5s %7.2f/%6.2f %6.3f/%6.3f %6.3f/%6.3f %7.2f/%6.2f %7.2f/%6.2f %6.2f/%6.2f %7.0f%% %9zu %9ld "
                "%6.1f %6.1f\n",
                row.robots, nameOf(row.view), nameOf(row.clocking), row.frame.mean, row.frame.median, row.physics.mean, row.physics.median,
                row.sensors.mean, row.sensors.median, row.render.mean, row.render.median, row.bare.mean,
                row.bare.median, row.renderCpu, row.bareCpu, terrainShare, row.triangles, terrainTriangles,
                row.frame.mean > 0 ? 1000.0 / row.frame.mean : 0.0, row.speed);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string system = StudioWindowRig::legacyGl;
    std::string shots;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--shots" && i + 1 < argc) {
            shots = argv[++i];
        } else {
            system = argument;
        }
    }
    int wxArgc = 1;
    if (!vandu::test::startWindowSystem(wxArgc, argv)) {
        std::fprintf(stderr, "cannot start wxWidgets (no display?)\n");
        return 1;
    }
    std::printf("Frame time of the simulation view, 800 x 600, %s (ms per frame, mean / median)\n", system.c_str());
    std::printf("terrain: its share of the drawing (median with it against without it); triangles: drawn in all, "
                "and of them the terrain's\n");
    std::printf("%6s %5s %5s %14s %13s %13s %14s %14s %13s %8s %9s %9s %6s %6s\n", "robots", "view", "clock", "frame",
                "physics",
                "sensors", "render", "render-terrain", "cpu/-terrain", "terrain", "triangles", "terrain", "fps",
                "speed");
    int status = 0;
    for (int robots : {3, 25}) {
        for (View view : {View::Start, View::Low}) {
            for (Clocking clocking : {Clocking::Host, Clocking::Simulated}) {
                Row row;
                const std::string folder = VANDU_BENCH_DIR "/frame-time-" + std::to_string(robots) + "-" +
                                           nameOf(view) + "-" + nameOf(clocking);
                const std::string shot = !shots.empty() && robots == 3 && clocking == Clocking::Host
                                             ? shots + "-" + nameOf(view) + ".png"
                                             : "";
                if (!measure(system, robots, view, clocking, folder, shot, row)) {
                    status = 1;
                    continue;
                }
                print(row);
            }
        }
    }
    vandu::test::stopWindowSystem();
    return status;
}
