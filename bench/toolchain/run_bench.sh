#!/usr/bin/env bash
# Runs each benchmark program in vandu-emu and in the host JVM's interpreter
# (java -Xint) and prints the time each took (measured inside the program),
# side by side with their ratio. The best of several runs counts.
#
#   bench/toolchain/run_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
runs=${2:-3}
lejos=$build/lejos/bin
emu=$build/vandu-emu
for tool in "$lejos/lejosc" "$lejos/emu-lejos" "$emu"; do
    [[ -x $tool ]] || { echo "missing $tool: build the lejos_home and vandu-emu targets" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/brick" "$work/host"
programs=(Loops Sieve Recursion Allocation Monitors LongMath Switches)
sources=()
for p in "${programs[@]}"; do sources+=("$here/programs/$p.java"); done
"$lejos/lejosc" -target 1.1 "${sources[@]}" -d "$work/brick"
javac -d "$work/host" "${sources[@]}"
for p in "${programs[@]}"; do
    (cd "$work/brick" && CLASSPATH="$work/brick" "$lejos/emu-lejos" "$p" -o "$p.emu")
done

# best_time <command...>: prints "MS RESULT", the smallest "elapsed MS ms" of
# $runs runs and the program's "result" line.
best_time() {
    local best="" out ms result=""
    for ((i = 0; i < runs; i++)); do
        out=$("$@")
        ms=$(sed -n 's/^elapsed \([0-9-]*\) ms$/\1/p' <<<"$out")
        result=$(grep '^result ' <<<"$out" || true)
        [[ -n $ms ]] || { echo "no timing in output of $*" >&2; echo "$out" >&2; exit 1; }
        if [[ -z $best || $ms -lt $best ]]; then best=$ms; fi
    done
    echo "$best $result"
}

printf '%-12s %12s %16s %10s\n' program "vandu-emu ms" "java -Xint ms" ratio
for p in "${programs[@]}"; do
    read -r brick brick_result < <(best_time "$emu" --seconds 120 "$work/brick/$p.emu")
    read -r host host_result < <(best_time java -Xint -cp "$work/host" "$p")
    if [[ $brick_result != "$host_result" ]]; then
        echo "$p: results differ (vandu-emu '$brick_result', java '$host_result')" >&2
        exit 1
    fi
    ratio=$(awk -v a="$brick" -v b="$host" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }')
    printf '%-12s %12s %16s %10s\n' "$p" "$brick" "$host" "$ratio"
done
