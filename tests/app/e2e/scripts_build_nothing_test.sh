#!/usr/bin/env bash
# scripts/gallery and then scripts/run on the build folder that scripts/test (or an IDE, from the
# presets) configured and built: each configures the folder again as its own first step and
# builds its targets, and none of them finds anything to build; a build of everything afterwards
# finds nothing either. A script that configured the folder another way (other flags, another
# compiler launcher) would rebuild much of it here. The app is an App library that closes its
# window at once, started without the simulator.
# The scripts configure the folder with the "default" preset: a folder configured another way (a
# plain `cmake -S . -B <dir>` with other flags or another launcher) would be configured again and
# rebuilt under the suite that runs from it, so the test is skipped there, and says why.
# usage: scripts_build_nothing_test.sh <source dir> <build dir> <closing app library>
set -euo pipefail
src="$1" build="$2" app="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if ! differs="$(cmake -DSOURCE_DIR="$src" -DBUILD_DIR="$build" -DPRESET=default -P "$here/preset_configured.cmake" 2>&1)"; then
  echo "skipped: $(echo "$differs" | sed -e '/^CMake Error/d' -e 's/^ *//' | tr '\n' ' ')"
  echo "(the scripts would configure this folder again with the default preset and rebuild it under the running suite)"
  exit 77
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/bootvane-build-nothing.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export BOOTVANE_BUILD_DIR="$build" BOOTVANE_OFFSCREEN=1 BOOTVANE_SCREENSHOT="$work/window.png"
unset DISPLAY WAYLAND_DISPLAY BOOTVANE_RUN_PREBUILT

fail() { echo "$1"; [ -z "${2:-}" ] || cat "$2"; exit 1; }

# ninja says this, and nothing else, when every target asked for is up to date.
built_nothing() {
  grep -q "^ninja: no work to do" "$1" || fail "$2 built something:" "$1"
}

timeout 300 "$src/scripts/gallery" --list >"$work/gallery.log" 2>&1 || fail "scripts/gallery --list failed:" "$work/gallery.log"
built_nothing "$work/gallery.log" "scripts/gallery"

BOOTVANE_NO_SIM=1 BOOTVANE_APP_LIBRARY="$app" timeout 300 "$src/scripts/run" >"$work/run.log" 2>&1 \
  || fail "scripts/run failed:" "$work/run.log"
built_nothing "$work/run.log" "scripts/run"

"$src/scripts/cmake-build" "$build" >"$work/all.log" 2>&1 || fail "the build of everything failed:" "$work/all.log"
built_nothing "$work/all.log" "a build of everything after scripts/gallery and scripts/run"
echo "scripts/gallery, scripts/run and a build of everything after them built nothing"
