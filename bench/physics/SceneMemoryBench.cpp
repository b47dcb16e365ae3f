// Memory a placed obstacle and a placed robot take in the physics scene
// (entity, scene node, body, collision shapes and spaces), at the counts the
// project file's reader allows. The counters "bytes_per_obstacle" and
// "bytes_per_robot" are heap bytes per object; the time is placing them all.

#include "model/NumberLimits.h"
#include "model/Obstacle.h"
#include "physics/PhysicsScene.h"
#include "physics/RobotVehicle.h"
#include "tests/physics/HeadlessOgre.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vandu;

// Adds the blocks malloc serves from its arenas and those it maps separately, since large
// allocations appear only in the second figure. Callers use the difference between two readings.
std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct Scene {
    Scene() : sceneManager(test::createSceneManager()), physics(std::make_unique<PhysicsScene>(sceneManager)) {
        physics->createWorld(Ogre::Vector3(0, -9.80665f, 0));
    }
    // The physics scene was built on the scene manager, so it has to go first. Left to the
    // member's own destructor, it would outlive the manager, because members are destroyed after
    // this body has run.
    ~Scene() {
        physics.reset();
        test::destroySceneManager(sceneManager);
    }
    Ogre::SceneManager* sceneManager;
    std::unique_ptr<PhysicsScene> physics;
};

// Argument: 0 box, 1 sphere, 2 static triangle mesh.
void BM_PlaceObstacles(benchmark::State& state) {
    const char* const types[] = {"box", "sphere", "static"};
    const std::size_t count = state.range(1);
    double perObstacle = 0;
    for (auto _ : state) {
        Scene scene;
        // Read after the scene and its world exist, so that their own memory is not charged to the
        // obstacles.
        const std::size_t before = heapInUse();
        for (std::size_t i = 0; i < count; ++i) {
            Obstacle obstacle;
            obstacle.id = "1";
            obstacle.type = types[state.range(0)];
            obstacle.mesh = "Crate.mesh";
            obstacle.mass = 1;
            // Rows of 100, 20 apart: obstacle 250 lands at x = 1000, z = 40.
            obstacle.position = Vector3f{20.0f * static_cast<float>(i % 100), 5, 20.0f * static_cast<float>(i / 100)};
            std::string message;
            scene.physics->buildObstacle(obstacle, message);
        }
        // Taken while the scene still holds every obstacle; at the end of the iteration they would
        // already be freed.
        perObstacle = static_cast<double>(heapInUse() - before) / static_cast<double>(count);
    }
    state.counters["bytes_per_obstacle"] = perObstacle;
}
BENCHMARK(BM_PlaceObstacles)
    ->ArgsProduct({{0, 1, 2}, {1000, static_cast<long>(kMaxObstacles)}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_PlaceRobots(benchmark::State& state) {
    const std::size_t count = state.range(0);
    double perRobot = 0;
    for (auto _ : state) {
        Scene scene;
        // Declared after the scene and so destroyed before it: the vehicles are gone when the
        // physics world is torn down.
        std::vector<std::unique_ptr<RobotVehicle>> robots;
        const std::size_t before = heapInUse();
        for (std::size_t i = 0; i < count; ++i) {
            RobotSettings settings(std::to_string(i));
            std::string error;
            auto vehicle = RobotVehicle::create(settings, error);
            // Rows of 40, 30 apart: robot 95 lands at x = 450, z = 60.
            vehicle->setPosition(
                Ogre::Vector3(30.0f * static_cast<float>(i % 40), 4, 30.0f * static_cast<float>(i / 40)));
            robots.push_back(std::move(vehicle));
        }
        // The difference also contains the pointer array of the vector, which grows after the
        // first reading.
        perRobot = static_cast<double>(heapInUse() - before) / static_cast<double>(count);
    }
    state.counters["bytes_per_robot"] = perRobot;
}
BENCHMARK(BM_PlaceRobots)->Arg(100)->Arg(static_cast<long>(kMaxRobots))->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The headless root has to span all benchmarks, since each iteration creates and destroys its own
// scene manager under it.
int main(int argc, char** argv) {
    vandu::test::headlessRoot();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vandu::test::shutdownHeadlessRoot();
    return 0;
}
