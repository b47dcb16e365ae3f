#!/usr/bin/env bash
# Installs what VANDU needs, builds it and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ ${VANDU_SKIP_INSTALL:-0} == 1 ]] || tools/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)"
exec build/vandu-emu --seconds 5 "$@" examples/build/LcdCounter.emu
