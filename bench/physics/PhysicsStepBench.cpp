// Cost of one simulated second of a running scene: N default robots driving
// on flat terrain among N box obstacles, in frames of 0.02 s (two physics
// steps each) with the motors updated after every frame, as the running
// frame listener does. The counter "realtime" is simulated seconds per
// second of wall time on one core.

#include "model/Obstacle.h"
#include "physics/MotorOutputs.h"
#include "physics/PhysicsScene.h"
#include "physics/RobotVehicle.h"
#include "tests/physics/HeadlessOgre.h"

#include <benchmark/benchmark.h>
#include <wx/image.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vandu;

struct Arena {
    explicit Arena(int count, int solverIterations = 0)
        : sceneManager(test::createSceneManager()),
          scene(std::make_unique<PhysicsScene>(sceneManager)) {
        scene->createWorld(Ogre::Vector3(0, -9.80665f, 0));
        if (solverIterations > 0) {
            scene->world()->setSolverIterations(solverIterations);
        }
        const std::string config = test::writeTerrain(test::temporaryFolder("bench"), 64, 4000, 0,
                                                      [](int, int) { return 0; });
        std::string error;
        scene->buildTerrain(config, error);
        // Robots on a grid 60 apart, a crate between each robot and the next.
        const int perRow = 10;
        for (int i = 0; i < count; ++i) {
            const float x = 500 + 60.0f * static_cast<float>(i % perRow);
            const float z = 500 + 60.0f * static_cast<float>(i / perRow);
            RobotSettings settings(std::to_string(i));
            auto vehicle = RobotVehicle::create(settings, error);
            vehicle->setPosition(Ogre::Vector3(x, 4, z));
            robots.push_back(std::move(vehicle));
            Obstacle crate;
            crate.id = "crate" + std::to_string(i);
            crate.type = "box";
            crate.mesh = "Crate.mesh";
            crate.mass = 0.5f;
            crate.position = Vector3f{x + 30, 5, z + 15};
            scene->buildObstacle(crate, error);
        }
        simulate(1.0, MotorNone);  // settle
    }

    ~Arena() {
        robots.clear();
        scene.reset();
        test::destroySceneManager(sceneManager);
    }

    void simulate(double seconds, int mode) {
        const int frames = static_cast<int>(seconds * 50 + 0.5);
        for (int f = 0; f < frames; ++f) {
            scene->advance(0.02);
            for (auto& robot : robots) {
                driveFromMotorModes(*robot, mode, mode, 0.02);
            }
        }
    }

    Ogre::SceneManager* sceneManager;
    std::unique_ptr<PhysicsScene> scene;
    std::vector<std::unique_ptr<RobotVehicle>> robots;
};

void simulateSeconds(benchmark::State& state, int solverIterations) {
    Arena arena(static_cast<int>(state.range(0)), solverIterations);
    bool forward = true;
    for (auto _ : state) {
        // Back and forth, so that the robots stay among the crates.
        arena.simulate(1.0, forward ? MotorForward : MotorBackward);
        forward = !forward;
    }
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bodies"] = static_cast<double>(arena.scene->world()->bodyCount());
    state.counters["step_time"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 100.0,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// range(0) robots and as many crates.
void BM_SimulatedSecond(benchmark::State& state) { simulateSeconds(state, 0); }
BENCHMARK(BM_SimulatedSecond)->Arg(1)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
// The same scenes with half of ODE's default solver sweeps: what the
// solver's share of a step costs.
void BM_SimulatedSecondTenSweeps(benchmark::State& state) { simulateSeconds(state, 10); }
BENCHMARK(BM_SimulatedSecondTenSweeps)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    test::headlessRoot();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    test::shutdownHeadlessRoot();
    wxImage::CleanUpHandlers();
    return 0;
}
