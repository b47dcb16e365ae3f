#!/usr/bin/env bash
# Installs the build (build/) into a scratch prefix and checks that the
# installed program runs from there: its help without a display, and a
# start with an empty home folder that finds the installed media folder and
# leJOS home and shows the example simulation. Then makes the Debian package,
# unpacks it into a scratch root and runs the help of the program in it.
set -Eeuo pipefail
trap 'status=$?; echo "tools/check-install.sh: \"$BASH_COMMAND\" failed (status $status) at line $LINENO" >&2; exit $status' ERR
cd "$(dirname "$0")/.."
root=$PWD
scratch=$(mktemp -d)
cleanup() { rm -rf "$scratch"; }
trap cleanup EXIT

prefix=$scratch/prefix
cmake --install build --prefix "$prefix" >/dev/null
for file in bin/vandu share/applications/vandu.desktop share/icons/hicolor/32x32/apps/vandu.png \
            share/vandu/media/xrc/VanduMainFrame.xrc share/vandu/lejos/bin/lejosc share/vandu/lejos/bin/emu-lejos \
            share/vandu/examples/Arena.vandu; do
  [[ -e $prefix/$file ]] || { echo "check-install: $file is not installed" >&2; exit 1; }
done
if grep -rq "$root/build" "$prefix/share/vandu/media/config/resources.cfg" "$prefix/share/vandu/examples/Arena.vandu" \
    "$prefix/share/applications/vandu.desktop"; then
  echo "check-install: an installed file names the build folder" >&2
  exit 1
fi

help=$(env -u DISPLAY "$prefix/bin/vandu" --help)
grep -q "^Usage: vandu" <<<"$help"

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
"$root/tools/check-screenshot.sh" "$shot"

# The Debian package: what it holds starts from a root of its own.
(cd build && cpack -G DEB -B "$scratch/package" >/dev/null)
package=$(ls "$scratch"/package/vandu_*.deb)
dpkg-deb --field "$package" Package Version Depends
dpkg -x "$package" "$scratch/debroot"
env -u DISPLAY "$scratch/debroot/usr/bin/vandu" --help | grep -q "^Usage: vandu"
grep -q "^Exec=/usr/bin/vandu" "$scratch/debroot/usr/share/applications/vandu.desktop"
grep -q "FileSystem=/usr/share/vandu/media/meshes" "$scratch/debroot/usr/share/vandu/media/config/resources.cfg"
echo "check-install: installs under a prefix and as a Debian package" >&2
