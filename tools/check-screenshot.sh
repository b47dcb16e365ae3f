#!/usr/bin/env bash
# Checks a screenshot of VANDU's maximised main window (tools/run-headless.sh
# takes them): the window is there (its menu and tool bars across the top,
# where the centred splash picture never reaches), and the 3D view (the
# right part of the window, between the tool bar and the obstacle buttons)
# shows a scene, not one flat colour.
#   check-screenshot.sh SCREENSHOT.png
# Exits 0 when both hold; otherwise says what is missing and exits 1.
set -euo pipefail
shot=$1
[[ -s $shot ]] || { echo "check-screenshot: no screenshot $shot" >&2; exit 1; }
read -r width height < <(identify -format '%w %h\n' "$shot")

# Mean and standard deviation (0..1) of a region given in per cent of the
# screen: left top width height.
stats() {
  local x=$((width * $1 / 100)) y=$((height * $2 / 100)) w=$((width * $3 / 100)) h=$((height * $4 / 100))
  convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray \
    -format '%[fx:mean] %[fx:standard_deviation]\n' info:
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

failed=0
read -r bar_mean _ < <(stats 0 0 30 4)
if ! above "$bar_mean" 0.2; then
  echo "check-screenshot: no window across the top of the screen (mean $bar_mean): blank, or the splash alone" >&2
  failed=1
fi
read -r view_mean view_deviation < <(stats 40 20 55 50)
if ! above "$view_deviation" 0.03 || ! above "$view_mean" 0.05; then
  echo "check-screenshot: the 3D view shows no scene (mean $view_mean, deviation $view_deviation)" >&2
  failed=1
fi
echo "check-screenshot: $shot: top bar mean $bar_mean; 3D view mean $view_mean, deviation $view_deviation" >&2
exit $failed
