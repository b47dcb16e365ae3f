#!/usr/bin/env bash
# Runs many vandu-sim jobs through GNU parallel and gathers their summaries
# into one table.
#
#   tools/sweep.sh [PARALLEL OPTIONS...] JOBS.csv OUTDIR
#
# JOBS.csv holds one job a line: project,seconds,options (the options as
# one field of vandu-sim options separated by spaces; empty lines and lines
# starting with # are skipped, as is a header line starting with
# "project,"). Every option before JOBS.csv goes to parallel: -j N for N
# jobs at a time on this machine (default: one per core), --sshlogin
# (-S) to spread the jobs over machines reachable by ssh. Each job writes
# OUTDIR/job-N/ (summary.txt, stderr.txt, trace.csv) on the machine that
# runs it; OUTDIR/summary.csv, with one row per job in job order, is
# written here. vandu-sim is $VANDU_SIM, else the one beside this script
# (installed, as vandu-sweep), else build/vandu-sim beside this script's
# folder (a checkout); on other machines it, this script and the projects
# must be found at the same paths (a shared folder).
set -euo pipefail

script=$(readlink -f "$0")
here=$(dirname "$script")
if [[ -x $here/vandu-sim ]]; then
  sim=${VANDU_SIM:-$here/vandu-sim}
else
  sim=${VANDU_SIM:-$(dirname "$here")/build/vandu-sim}
fi

# One job, run by parallel (here or on another machine): prints its row.
if [[ ${1-} == --job ]]; then
  number=$2 project=$3 seconds=$4 options=$5 outdir=$6
  dir="$outdir/job-$number"
  mkdir -p "$dir"
  status=0
  # shellcheck disable=SC2086 # the options field is split into options
  "$sim" "$project" --seconds "$seconds" --trace "$dir/trace.csv" $options \
    >"$dir/summary.txt" 2>"$dir/stderr.txt" || status=$?
  csv() { local t=${1//\"/\"\"}; printf '"%s"' "$t"; }
  simulated=$(sed -n 's/^simulated \(.*\) s$/\1/p' "$dir/summary.txt")
  robots=$(grep -c ': distance ' "$dir/summary.txt" || true)
  lines=$(grep ': distance ' "$dir/summary.txt" | paste -sd ';' - || true)
  printf '%s,%s,%s,%s,%s,%s,%s,%s\n' "$number" "$(csv "$project")" "$seconds" "$(csv "$options")" \
    "$status" "${simulated:-}" "${robots:-0}" "$(csv "$lines")"
  exit 0
fi

if (($# < 2)); then
  echo "usage: $(basename "$0") [PARALLEL OPTIONS...] JOBS.csv OUTDIR" >&2
  exit 64
fi
jobs=${*: -2:1}
outdir=${*: -1:1}
parallel_options=("${@:1:$#-2}")
command -v parallel >/dev/null || { echo "sweep.sh: GNU parallel is not installed (package parallel)" >&2; exit 69; }
[[ -r $jobs ]] || { echo "sweep.sh: cannot read $jobs" >&2; exit 66; }
[[ -x $sim ]] || { echo "sweep.sh: no vandu-sim at $sim (set VANDU_SIM)" >&2; exit 69; }
mkdir -p "$outdir"
outdir=$(readlink -f "$outdir")

# The jobs, numbered, one tab-separated line each.
list="$outdir/jobs.tsv"
: >"$list"
number=0
while IFS=, read -r project seconds options || [[ -n $project ]]; do
  project=${project%$'\r'} seconds=${seconds%$'\r'} options=${options%$'\r'}
  [[ -z $project || $project == \#* || $project == project ]] && continue
  number=$((number + 1))
  printf '%s\t%s\t%s\t%s\n' "$number" "$(readlink -f "$project")" "${seconds:-60}" "$options" >>"$list"
done <"$jobs"

table="$outdir/summary.csv"
echo "job,project,seconds,options,status,simulated,robots,summary" >"$table"
VANDU_SIM=$sim parallel --keep-order --colsep '\t' --env VANDU_SIM "${parallel_options[@]}" \
  "$script" --job {1} {2} {3} {4} "$outdir" :::: "$list" >>"$table"
echo "$number jobs; table in $table" >&2
