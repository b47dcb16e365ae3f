// Interpreter throughput in bytecodes per second on small programs, with the
// per-instruction request check, tick, poller and stop query in place, and
// the processor time an engine uses while all its threads sleep.

#include "rcx/Console.h"
#include "rcx/Emulator.h"
#include "rcx/Engine.h"
#include "rcx/Machine.h"
#include "tests/rcx/SamplePrograms.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace vandu::testing {
namespace {

void runProgram(benchmark::State& state, const ImageBuilder& image) {
    setConsoleSink({});
    Emulator emulator;
    Engine engine(emulator);
    engine.openImage(image.build(), "bench.emu");
    std::uint64_t bytecodes = 0;
    for (auto _ : state) {
        engine.runEngine();
        bytecodes += engine.lastRun()->executed();
        emulator.takeLogLines();
    }
    state.counters["bytecodes/s"] = benchmark::Counter(double(bytecodes), benchmark::Counter::kIsRate);
    state.counters["bytecodes/run"] = double(bytecodes) / double(state.iterations());
}

void BM_ArithmeticLoop(benchmark::State& state) { runProgram(state, samples::arithmeticLoop(200000)); }
void BM_ArrayWork(benchmark::State& state) { runProgram(state, samples::arrayWork(100000)); }
void BM_MethodCalls(benchmark::State& state) { runProgram(state, samples::methodCalls(100000)); }
void BM_Allocation(benchmark::State& state) { runProgram(state, samples::allocation(1800)); }
void BM_MonitorPingPong(benchmark::State& state) { runProgram(state, samples::monitorPingPong(5000)); }

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Two threads sleeping 20 ms at a time for about half a second: the engine
// must wait for the deadline instead of polling.
void BM_IdleSleepers(benchmark::State& state) {
    setConsoleSink({});
    Emulator emulator;
    Engine engine(emulator);
    engine.openImage(samples::sleepers(25, 20).build(), "idle.emu");
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        double cpuStart = threadCpuSeconds();
        engine.runEngine();
        cpu += threadCpuSeconds() - cpuStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        emulator.takeLogLines();
    }
    state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall;
}

BENCHMARK(BM_ArithmeticLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrayWork)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MethodCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Allocation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonitorPingPong)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleSleepers)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vandu::testing

BENCHMARK_MAIN();
