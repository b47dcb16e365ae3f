#!/usr/bin/env bash
# Installs what VANDU needs, builds it and starts it with the example
# simulation: three robots with their programs, obstacles and the maze.
#
# The first run puts the build's media folder and its bundled leJOS home into
# the user's VANDU configuration, unless the user has chosen others already
# that still exist.
# Without a display (DISPLAY unset) VANDU runs in a virtual one for
# VANDU_RUN_SECONDS seconds (default 30) with the simulation started, and
# leaves a screenshot in build/vandu-run.png.
set -Eeuo pipefail
trap 'status=$?; echo "tools/run.sh: \"$BASH_COMMAND\" failed (status $status) at line $LINENO" >&2; exit $status' ERR
cd "$(dirname "$0")/.."
[[ ${VANDU_SKIP_INSTALL:-0} == 1 ]] || tools/install-deps.sh
cmake -S . -B build >/dev/null
# Only what runs; tools/test.sh builds the tests and benchmarks.
cmake --build build -j"$(nproc)" --target vandu_application

root=$PWD
config="${XDG_CONFIG_HOME:-$HOME/.config}/VANDU/VANDU.conf"
mkdir -p "$(dirname "$config")"
touch "$config"
seed() {  # key folder: only when the key is not there or names no folder
  local current
  current=$(sed -n "s/^$1=//p" "$config" | head -n 1)
  [[ -n $current && -d $current ]] && return
  # Keys of the top level come before any [group]; a new file has no lines
  # to keep.
  { echo "$1=$2"; grep -v "^$1=" "$config" || true; } >"$config.new"
  mv "$config.new" "$config"
}
seed Media "$root/build/media"
seed LEJOS_HOME "$root/build/lejos"

run=("$root/build/vandu" -f "$root/build/examples/Arena.vandu" "$@")
if [[ -n ${DISPLAY:-} ]]; then
  exec "${run[@]}"
fi
echo "No display: running VANDU in a virtual one for ${VANDU_RUN_SECONDS:-30} s" >&2
"$root/tools/run-headless.sh" "${VANDU_RUN_SECONDS:-30}" "$root/build/vandu-run.png" "${run[@]}" --start
