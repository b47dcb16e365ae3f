#!/usr/bin/env bash
# The sweep script runs four vandu-sim jobs, two at a time on this machine,
# and its table has one row per job with the job's summary.
#   sweep-test.sh SWEEP_SCRIPT VANDU_SIM MEDIA_FOLDER EXAMPLES_FOLDER
set -euo pipefail
sweep=$1 sim=$2 media=$3 examples=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for name in LcdCounter BumperCar; do
  cat >"$work/$name.vandu" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<vandusimulation><world><mesh type="extern">$media/config/terrain.cfg</mesh></world>
<robots><robot><name>$name</name><position><x>3000</x><y>5</y><z>2350</z></position>
<programbinary><file type="extern">$examples/$name.emu</file></programbinary></robot></robots>
<obstacles/></vandusimulation>
XML
done
cat >"$work/jobs.csv" <<CSV
project,seconds,options
$work/LcdCounter.vandu,10,--until-ended --media $media
$work/BumperCar.vandu,2,--media $media
# a comment line
$work/LcdCounter.vandu,1,--media $media --brick-rate 20
$work/BumperCar.vandu,1,--media $media --serial
CSV

export XDG_CONFIG_HOME=$work/config
VANDU_SIM=$sim "$sweep" -j2 "$work/jobs.csv" "$work/out"
table="$work/out/summary.csv"
cat "$table"
rows=$(($(wc -l <"$table") - 1))
[[ $rows -eq 4 ]] || { echo "FAIL: $rows rows instead of 4" >&2; exit 1; }
for job in 1 2 3 4; do
  row=$(grep "^$job," "$table") || { echo "FAIL: no row for job $job" >&2; exit 1; }
  # Exit status 0, and the robot's summary line.
  [[ $row == *",0,"* && $row == *": distance "* ]] || { echo "FAIL: job $job: $row" >&2; exit 1; }
  [[ -s $work/out/job-$job/trace.csv ]] || { echo "FAIL: job $job left no trace" >&2; exit 1; }
done
grep -q '^1,.*,4\.[0-9]*,1,".*LcdCounter: .*program finished' "$table" || { echo "FAIL: job 1 did not end early" >&2; exit 1; }
echo "sweep test passed"
