#!/usr/bin/env bash
# Installs the build (build/) into a scratch prefix and checks that the
# installed program runs from there: its help without a display, and a
# start with an empty home folder that finds the installed media folder and
# leJOS home and shows the example simulation. Checks what comes with it:
# the headless tools (and that the installed vandu-sim runs the installed
# example), the sweep script, the class library's API pages where the
# source editor looks for them, the desktop entry, the file type and the
# icons. Then makes the Debian package, unpacks it into a scratch root and
# runs the help of the programs in it.
set -Eeuo pipefail
trap 'status=$?; echo "tools/check-install.sh: \"$BASH_COMMAND\" failed (status $status) at line $LINENO" >&2; exit $status' ERR
cd "$(dirname "$0")/.."
root=$PWD
scratch=$(mktemp -d)
cleanup() { rm -rf "$scratch"; }
trap cleanup EXIT

prefix=$scratch/prefix
cmake --install build --prefix "$prefix" >/dev/null
sizes=(16 22 24 32 48 64 128 256)
for file in bin/vandu bin/vandu-sim bin/vandu-emu bin/vandu-sweep share/applications/vandu.desktop \
            share/mime/packages/vandu.xml share/vandu/media/xrc/VanduMainFrame.xrc share/vandu/lejos/bin/lejosc \
            share/vandu/lejos/bin/emu-lejos share/vandu/lejos/docs/api/index.html \
            share/vandu/examples/Arena.vandu share/vandu/examples/BumperCar.emu share/vandu/examples/BumperCar.java; do
  [[ -e $prefix/$file ]] || { echo "check-install: $file is not installed" >&2; exit 1; }
done
for size in "${sizes[@]}"; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/vandu.png
  [[ $(identify -format %wx%h "$icon") == "${size}x${size}" ]] ||
    { echo "check-install: $icon is not $size pixels square" >&2; exit 1; }
done
for program in vandu-sim vandu-emu vandu-sweep; do
  [[ -x $prefix/bin/$program ]] || { echo "check-install: bin/$program cannot be run" >&2; exit 1; }
done
leftovers=$(find "$prefix" \( -name CMakeFiles -o -name cmake_install.cmake -o -name CTestTestfile.cmake \
  -o -name Makefile \) -print; find "$prefix/share/vandu/examples" -name '*.class' -print)
[[ -z $leftovers ]] || { echo "check-install: build leftovers installed: $leftovers" >&2; exit 1; }

# The desktop entry hands a chosen file to -f and claims the .vandu type,
# which shared-mime-info knows from the installed description.
entry=$prefix/share/applications/vandu.desktop
grep -qx "Exec=$prefix/bin/vandu -f %f" "$entry"
grep -qx "MimeType=application/x-vandu-simulation;" "$entry"
grep -qx "Icon=vandu" "$entry"
xmllint --noout "$prefix/share/mime/packages/vandu.xml"
update-mime-database "$prefix/share/mime"
grep -qx "application/x-vandu-simulation:\*.vandu" "$prefix/share/mime/globs"
if grep -rq "$root/build" "$prefix/share/vandu/media/config/resources.cfg" "$prefix/share/vandu/examples/Arena.vandu" \
    "$prefix/share/applications/vandu.desktop"; then
  echo "check-install: an installed file names the build folder" >&2
  exit 1
fi

help=$(env -u DISPLAY "$prefix/bin/vandu" --help)
grep -q "^Usage: vandu" <<<"$help"
"$prefix/bin/vandu-sim" --help | grep -q "^usage: vandu-sim"
"$prefix/bin/vandu-emu" --help | grep -q "^usage: vandu-emu"

# The installed vandu-sim runs the installed example with the installed
# media folder (no configuration names one), and so does the sweep.
simhome=$scratch/simhome
mkdir -p "$simhome"
summary=$(env -u XDG_CONFIG_HOME HOME="$simhome" "$prefix/bin/vandu-sim" \
  "$prefix/share/vandu/examples/Arena.vandu" --seconds 5 2>"$scratch/sim-stderr.txt")
[[ $(grep -c ": distance " <<<"$summary") == 3 ]] ||
  { echo "check-install: the installed vandu-sim did not run the example: $summary" >&2; cat "$scratch/sim-stderr.txt" >&2; exit 1; }
if command -v parallel >/dev/null; then
  printf 'project,seconds,options\n%s,2,\n' "$prefix/share/vandu/examples/Arena.vandu" >"$scratch/jobs.csv"
  env -u XDG_CONFIG_HOME -u VANDU_SIM HOME="$simhome" "$prefix/bin/vandu-sweep" -j1 "$scratch/jobs.csv" "$scratch/sweep" \
    >/dev/null 2>"$scratch/sweep-stderr.txt"
  grep -q '^1,.*,0,' "$scratch/sweep/summary.csv" ||
    { echo "check-install: the installed vandu-sweep did not run its job" >&2; cat "$scratch/sweep-stderr.txt" >&2; exit 1; }
fi

# A first start of the installed program: no configuration, no help from
# the build folder.
home=$scratch/home
mkdir -p "$home"
shot=$scratch/installed.png
(cd "$prefix/share/vandu/media" &&
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u DISPLAY HOME="$home" \
    "$root/tools/run-headless.sh" "${VANDU_RUN_SECONDS:-15}" "$shot" \
    "$prefix/bin/vandu" -f "$prefix/share/vandu/examples/Arena.vandu" --start)
grep -qx "Media=$prefix/share/vandu/media" "$home/.config/VANDU/VANDU.conf"
grep -qx "LEJOS_HOME=$prefix/share/vandu/lejos" "$home/.config/VANDU/VANDU.conf"
# The source editor's "Open LeJos Api" opens the leJOS home's docs/api/index.html.
[[ -s "$(sed -n 's/^LEJOS_HOME=//p' "$home/.config/VANDU/VANDU.conf")/docs/api/index.html" ]]
"$root/tools/check-screenshot.sh" "$shot"

# The Debian package: what it holds starts from a root of its own.
(cd build && cpack -G DEB -B "$scratch/package" >/dev/null)
package=$(ls "$scratch"/package/vandu_*.deb)
dpkg-deb --field "$package" Package Version Depends
dpkg -x "$package" "$scratch/debroot"
env -u DISPLAY "$scratch/debroot/usr/bin/vandu" --help | grep -q "^Usage: vandu"
"$scratch/debroot/usr/bin/vandu-sim" --help | grep -q "^usage: vandu-sim"
"$scratch/debroot/usr/bin/vandu-emu" --help | grep -q "^usage: vandu-emu"
for file in usr/bin/vandu-sweep usr/share/vandu/lejos/docs/api/index.html usr/share/mime/packages/vandu.xml \
            usr/share/icons/hicolor/256x256/apps/vandu.png usr/share/icons/hicolor/16x16/apps/vandu.png; do
  [[ -e $scratch/debroot/$file ]] || { echo "check-install: the package lacks $file" >&2; exit 1; }
done
grep -qx "Exec=/usr/bin/vandu -f %f" "$scratch/debroot/usr/share/applications/vandu.desktop"
grep -q "FileSystem=/usr/share/vandu/media/meshes" "$scratch/debroot/usr/share/vandu/media/config/resources.cfg"
# The example names the installed terrain, and its programs and sources
# relative to its own folder (not the package's staging folder).
arena=$scratch/debroot/usr/share/vandu/examples/Arena.vandu
grep -q '<mesh type="extern">/usr/share/vandu/media/config/terrain.cfg</mesh>' "$arena"
grep -q '<file type="extern">IrSender.emu</file>' "$arena"
grep -q '<file type="extern">IrSender.java</file>' "$arena"
echo "check-install: installs under a prefix and as a Debian package" >&2
