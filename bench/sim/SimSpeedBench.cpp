// How fast vandu-sim's lockstep run goes: simulated seconds per wall second
// for 1, 10 and 25 bumper cars in the example world (its terrain and maze)
// at the default brick rate, engines in parallel.
#include "base/MediaPaths.h"
#include "model/Robot.h"
#include "model/Simulation.h"
#include "rcx/Console.h"
#include "tools/vandu-sim/SimOptions.h"
#include "tools/vandu-sim/SimWorld.h"
#include "world/LockstepRun.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <chrono>
#include <memory>

namespace {

using namespace vandu;

// Simulated time of one benchmark pass; the world is built anew for each pass.
constexpr double kSimulatedSeconds = 10;

// Robots differ only in number, name and place: for i = 7 that is "1007", "car 7", x = 2880 + 60 *
// 2 = 3000 and z = 2300 - 60 * 1 = 2240.
std::unique_ptr<Simulation> bumperCars(int count) {
    auto simulation = std::make_unique<Simulation>(std::make_unique<WorldSettings>());
    std::vector<std::unique_ptr<Robot>> robots;
    for (int i = 0; i < count; ++i) {
        auto robot = std::make_unique<Robot>(std::to_string(1000 + i), false);
        RobotSettings& settings = robot->settings();
        settings.name = "car " + std::to_string(i);
        settings.programBinary = std::string(VANDU_EXAMPLES_DIR) + "/BumperCar.emu";
        // Rows of five in front of the maze, facing it.
        settings.position = {2880.0f + 60.0f * float(i % 5), 5.0f, 2300.0f - 60.0f * float(i / 5)};
        robots.push_back(std::move(robot));
    }
    simulation->setRobots(std::move(robots));
    return simulation;
}

void lockstepRun(benchmark::State& state) {
    setConsoleSink({});
    useMediaFolder(VANDU_MEDIA_DIR);
    const int robots = int(state.range(0));
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        // Building the world and loading the programs stay out of the measured time.
        state.PauseTiming();
        std::string error;
        auto world = sim::SimWorld::create(bumperCars(robots), mediaFolder(), error);
        if (!world) {
            state.SkipWithError(error.c_str());
            return;
        }
        LockstepRun run(world->robots(), world->physics(), sim::SimOptions::kDefaultBrickRate, true);
        if (!run.loadPrograms().empty()) {
            state.SkipWithError("a program image did not load");
            return;
        }
        run.start();
        state.ResumeTiming();
        // Wall time is also summed here, over the stepping alone, because the counter below needs
        // it as a number.
        const auto start = std::chrono::steady_clock::now();
        while (run.nowMs() < kSimulatedSeconds * 1000) run.step();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Takes the time actually reached, since the last step may end past 10000 ms.
        simulated += run.nowMs() / 1000.0;
        state.PauseTiming();
        world.reset();
        // The timer has to run again before the pass ends, as the next one begins by pausing it.
        state.ResumeTiming();
    }
    // A ratio of sums over the passes: 20 simulated seconds in 4 wall seconds give 5.
    state.counters["sim_s_per_wall_s"] = simulated / wall;
}
// The argument is the number of cars.
BENCHMARK(lockstepRun)->Arg(1)->Arg(10)->Arg(25)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    // Keeps wxWidgets initialised until main returns, so for every benchmark run.
    wxInitializer wx;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
