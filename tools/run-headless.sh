#!/usr/bin/env bash
# Runs a program in a virtual display for some seconds, takes a screenshot of
# the display, then closes the program.
#   run-headless.sh SECONDS SCREENSHOT.png PROGRAM [ARGUMENT...]
set -uo pipefail
seconds=$1 shot=$2
shift 2
here="$(cd "$(dirname "$0")" && pwd)"
exec "$here/../tests/support/with-xvfb.sh" bash -c '
  seconds=$1 shot=$2; shift 2
  "$@" &
  app=$!
  sleep "$seconds"
  import -window root "$shot" 2>/dev/null && echo "Screenshot: $shot" >&2
  kill "$app" 2>/dev/null
  wait "$app"
  status=$?
  # Ended by our signal after running its time: that is the expected end.
  [[ $status -eq 0 || $status -eq 143 ]]
' run-headless "$seconds" "$shot" "$@"
