#!/usr/bin/env bash
# Runs the README's run command as a new user would meet it: an empty home
# folder, no XDG_CONFIG_HOME, no display. It must build, start the example
# simulation, and leave a screenshot that shows the main window with the 3D
# view (checked by tools/check-screenshot.sh).
#   check-run.sh   (VANDU_RUN_SECONDS: how long VANDU runs, default 20)
set -Eeuo pipefail
trap 'status=$?; echo "tools/check-run.sh: \"$BASH_COMMAND\" failed (status $status) at line $LINENO" >&2; exit $status' ERR
cd "$(dirname "$0")/.."
root=$PWD
home=$(mktemp -d)
cleanup() { rm -rf "$home"; }
trap cleanup EXIT
shot=$root/build/vandu-run.png
rm -f "$shot"

# The packages are there already (the test stage installed them); the build
# still runs, in build/ as the run command does it.
env -u DISPLAY -u XDG_CONFIG_HOME HOME="$home" VANDU_SKIP_INSTALL=1 \
  VANDU_RUN_SECONDS="${VANDU_RUN_SECONDS:-20}" bash tools/run.sh
grep -qx "Media=$root/build/media" "$home/.config/VANDU/VANDU.conf"
grep -qx "LEJOS_HOME=$root/build/lejos" "$home/.config/VANDU/VANDU.conf"
tools/check-screenshot.sh "$shot"
echo "check-run: the run command works from an empty home folder" >&2
