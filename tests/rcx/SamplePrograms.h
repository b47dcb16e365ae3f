#pragma once

#include "tests/rcx/ImageBuilder.h"

namespace vandu::testing::samples {

// Small complete programs for benchmarks and fuzz seeds. Each ends by itself.

// A tight loop of int arithmetic (11 instructions per round).
ImageBuilder arithmeticLoop(std::int32_t rounds);
// Reads and writes an int array of 64 elements in a loop.
ImageBuilder arrayWork(std::int32_t rounds);
// Calls a static two-argument method that adds them, in a loop.
ImageBuilder methodCalls(std::int32_t rounds);
// Allocates `count` objects of 4 words (each run starts with a fresh heap,
// so the count must fit: at most about 2000).
ImageBuilder allocation(std::int32_t count);
// Two threads hand a monitor back and forth with wait and notify.
ImageBuilder monitorPingPong(std::int32_t rounds);
// Two threads that sleep `ms` milliseconds at a time, `rounds` times.
ImageBuilder sleepers(std::int32_t rounds, std::int32_t ms);
// Strings, an exception caught across frames, a ROM call and a sensor read.
ImageBuilder mixedFeatures();

}  // namespace vandu::testing::samples
