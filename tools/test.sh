#!/usr/bin/env bash
# Builds VANDU and runs every test: the normal build, the AddressSanitizer and
# UndefinedBehaviorSanitizer build, the ThreadSanitizer build of the threaded
# code, and a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)
fuzz_seconds=${VANDU_FUZZ_SECONDS:-60}

[[ ${VANDU_SKIP_INSTALL:-0} == 1 ]] || tools/install-deps.sh

step() { echo; echo "=== $* ==="; }

# ccache makes the four builds below cheap when the machine has built this
# tree before; paths are hashed relative to the tree so clones share hits.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

step "sanitizer build (address, undefined)"
cmake -S . -B build-asan "${launcher[@]}" -DVANDU_SANITIZE=address -DVANDU_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" >/dev/null
cmake --build build-asan -j"$jobs"
# The sanitizer options (and ThreadSanitizer's suppressions) come with each
# build's tests: tests/support/Sanitizers.cmake.
ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE gui

step "sanitizer build (thread)"
cmake -S . -B build-tsan "${launcher[@]}" -DVANDU_SANITIZE=thread -DVANDU_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-tsan -j"$jobs" --target threaded_tests
ctest --test-dir build-tsan --output-on-failure -j"$jobs" -L threaded

if true; then
  step "fuzzing (${fuzz_seconds} s per target)"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz "${launcher[@]}" -DVANDU_FUZZ=ON -DVANDU_BENCH=OFF -DVANDU_GUI=OFF >/dev/null
  cmake --build build-fuzz -j"$jobs" --target fuzz_targets
  for target in build-fuzz/fuzz/fuzz_*; do
    [[ -x $target ]] || continue
    name=$(basename "$target")
    corpus=build-fuzz/corpus/$name
    mkdir -p "$corpus"
    seeds=tests/fuzz/seeds/$name
    echo "--- $name"
    log=build-fuzz/$name.log
    if ! "$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix=build-fuzz/"$name"- "$corpus" $( [[ -d $seeds ]] && echo "$seeds" ) >"$log" 2>&1; then
      tail -n 80 "$log"
      echo "$name found a fault; the input is in build-fuzz/"
      exit 1
    fi
    grep -E '^Done|stat::number_of_executed_units' "$log" || tail -n 3 "$log"
  done
fi

step "build and tests"
cmake -S . -B build "${launcher[@]}" -DVANDU_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
