#!/bin/sh
# Lists every include that points up a layer, then their count. The folders
# rank base < rcx < model < physics < world < render < gui < editor < app,
# with the sensor plug-ins on physics; tools/, tests/, bench/ and examples/ sit above
# everything and are not counted. Only `#include "folder/..."` lines count.
# Usage: tools/layer-includes.sh [source-root]   (exit status 0 either way)
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

rank() {
  case $1 in
    base) echo 0 ;; rcx) echo 1 ;; model) echo 2 ;;
    physics|plugins) echo 3 ;; world) echo 4 ;; render) echo 5 ;;
    gui) echo 6 ;; editor) echo 7 ;; app) echo 8 ;; *) echo "" ;;
  esac
}

count=0
for from in base rcx model physics plugins world render gui editor app; do
  [ -d "$from" ] || continue
  from_rank=$(rank "$from")
  # file:line:#include "to/..."
  matches=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[A-Za-z_]+/' "$from" \
    --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.c' \
    --include='*.inc' --include='*.ipp')
  [ -n "$matches" ] || continue
  while IFS= read -r line; do
    target=$(printf '%s\n' "$line" | sed -E 's/^[^:]*:[0-9]+:[^"]*"([A-Za-z_]+)\/.*/\1/')
    to_rank=$(rank "$target")
    [ -n "$to_rank" ] || continue
    if [ "$to_rank" -gt "$from_rank" ]; then
      printf '%s\n' "$line" | sed -E 's/^([^:]*:[0-9]+):[[:space:]]*/\1: /'
      count=$((count + 1))
    fi
  done <<LINES
$matches
LINES
done
echo "upward includes: $count"
