#!/usr/bin/env bash
# Installs what VANDU needs, builds it and runs it: two example robots that
# talk over infrared, run headless for a few seconds with their logs printed.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ ${VANDU_SKIP_INSTALL:-0} == 1 ]] || tools/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)"
status=0
build/vandu-emu --seconds "${VANDU_RUN_SECONDS:-5}" "$@" \
  build/examples/IrSender.emu build/examples/IrReceiver.emu || status=$?
# Exit code 3 means the robots were still running when the time was up.
[[ $status -eq 0 || $status -eq 3 ]]
