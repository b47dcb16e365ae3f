// The line of sight that places the marker meets the default terrain (513
// cells a side) once per frame: the cost of one such ray, looking down at
// the arena, at the hills far off, and along the ground at a low angle.
#include <OgreRay.h>
#include <benchmark/benchmark.h>

#include <string>

#include "render/TerrainView.h"
#include "tests/render/StudioTestEngine.h"

namespace {

struct Sight {
    Ogre::Vector3 from, towards;
};

const Sight sights[] = {
    {{3000, 200, 3400}, {3000, 0, 3000}},  // down at the arena
    {{3000, 300, 3000}, {200, 0, 5800}},   // far off to the hills
    {{100, 20, 100}, {5900, 0, 5900}},     // low along the whole diagonal
};

void terrainRay(benchmark::State& state) {
    static vandu::test::StudioTestEngine engine(VANDU_RENDER_TEST_DIR, "TerrainRayBench");
    static vandu::TerrainView view;
    static bool loaded = [] {
        std::string error;
        return view.load(*engine.registry().sceneManager(1), VANDU_MEDIA_DIR "/config/terrain.cfg", error);
    }();
    if (!loaded) {
        state.SkipWithError("no terrain");
        return;
    }
    const Sight& sight = sights[state.range(0)];
    const Ogre::Ray ray(sight.from, (sight.towards - sight.from).normalisedCopy());
    Ogre::Vector3 hit;
    bool met = false;
    for (auto _ : state) {
        met = view.intersect(ray, hit);
        benchmark::DoNotOptimize(hit);
    }
    if (!met) state.SkipWithError("the ray met no terrain");
}
BENCHMARK(terrainRay)->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
