#!/bin/sh
# The window on simulated time runs a project as vandu-sim runs it: the same
# trace, byte for byte; it exits 0 without asking anything. What it cannot do
# (bad --seconds, a trace it cannot write) it says, with a non-zero exit,
# before any window opens. Needs a display for the window's run.
#   simulated-time-trace.sh VANDU VANDU_SIM PROJECT.vandu MEDIA LEJOS_HOME SECONDS
vandu=$1 sim=$2 project=$3 media=$4 lejos=$5 seconds=$6
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
# A configuration and data folder of the test's own.
mkdir -p "$scratch/config/VANDU" "$scratch/data"
printf 'Media=%s\nLEJOS_HOME=%s\n' "$media" "$lejos" >"$scratch/config/VANDU/VANDU.conf"
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
failed=0
fail() {
  echo "simulated-time-trace: $*" >&2
  failed=1
}

"$sim" "$project" --seconds "$seconds" --trace "$scratch/sim.csv" >"$scratch/sim.out" 2>"$scratch/sim.err" ||
  fail "vandu-sim exited with $?: $(cat "$scratch/sim.err")"

timeout 300 "$vandu" -f "$project" --start --simulated-time --seconds "$seconds" --trace "$scratch/window.csv" \
  >"$scratch/window.out" 2>"$scratch/window.err"
status=$?
[ "$status" -eq 0 ] || fail "vandu exited with $status: $(tail -5 "$scratch/window.err")"
if ! cmp "$scratch/sim.csv" "$scratch/window.csv"; then
  fail "the traces differ:"
  diff "$scratch/sim.csv" "$scratch/window.csv" | head -20 >&2
fi
rows=$(wc -l <"$scratch/window.csv")
# The header and a row per robot every 0.1 s: more than a few lines.
[ "$rows" -gt 10 ] || fail "the trace has $rows lines"

# Refused before the toolkit starts: no display needed.
expect_refusal() {
  pattern=$1
  shift
  env -u DISPLAY "$vandu" "$@" >/dev/null 2>"$scratch/refused.err"
  status=$?
  [ "$status" -eq 64 ] || fail "vandu $* exited with $status, not 64"
  grep -q -- "$pattern" "$scratch/refused.err" || fail "vandu $* did not say \"$pattern\": $(cat "$scratch/refused.err")"
}
expect_refusal "vandu: --seconds needs a positive number of seconds, not \"0\"" \
  -f "$project" --start --simulated-time --seconds 0
expect_refusal "vandu: --seconds needs --start and --simulated-time" -f "$project" --start --seconds 5
expect_refusal "vandu: cannot write $scratch/no-folder/t.csv: No such file or directory" \
  -f "$project" --start --simulated-time --seconds 1 --trace "$scratch/no-folder/t.csv"
exit $failed
