#!/bin/sh
# vandu --help (and -h) prints the usage on standard output and exits 0,
# without a display and before the toolkit would need one.
#   help-without-display.sh VANDU
program=$1
for option in --help -h; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" -f ignored.vandu "$option" 2>/tmp/vandu-help-err.$$)
  status=$?
  err=$(cat /tmp/vandu-help-err.$$)
  rm -f /tmp/vandu-help-err.$$
  if [ "$status" -ne 0 ]; then
    echo "vandu $option exited with $status: $err" >&2
    exit 1
  fi
  case $out in
    "Usage: vandu "*"--start"*) ;;
    *) echo "vandu $option printed no usage: $out" >&2; exit 1 ;;
  esac
  if [ -n "$err" ]; then
    echo "vandu $option wrote to standard error: $err" >&2
    exit 1
  fi
done
