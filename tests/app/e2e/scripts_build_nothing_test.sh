#!/usr/bin/env bash
# scripts/gallery and then scripts/run on the build folder that scripts/test (or an IDE, from the
# presets) configured and built: each configures the folder again as its own first step and
# builds its targets, and none of them finds anything to build; a build of everything afterwards
# finds nothing either. A script that configured the folder another way (other flags, another
# compiler launcher) would rebuild much of it here. The app is an App library that closes its
# window at once, started without the simulator.
# usage: scripts_build_nothing_test.sh <source dir> <build dir> <closing app library>
set -euo pipefail
src="$1" build="$2" app="$3"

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
