#!/usr/bin/env bash
# `scripts/run` twice in a row against the same simulator state: the first run logs in on the
# login page, the second starts logged in (the simulator, restarted, still knows the session)
# and logs in no more. Bootvane runs offscreen with the run probe in place of libApp.so.
# usage: run_twice_test.sh <source dir> <build dir> <probe library>
set -euo pipefail
src="$1" build="$2" probe="$3"

work="$(mktemp -d "${TMPDIR:-/tmp}/bootvane-run-twice.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# A data folder and a simulator state of this test alone; the rest is what scripts/run does.
export XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
export STATION_SIM_STATE="$work/state/sessions.json"
export BOOTVANE_RUN_PREBUILT=1 BOOTVANE_BUILD_DIR="$build" BOOTVANE_OFFSCREEN=1
export BOOTVANE_SCREENSHOT="$work/window.png"
export BOOTVANE_APP_LIBRARY="$probe" RUN_PROBE_MOBILE=13800000001
unset STATION_SIM_PORT DISPLAY WAYLAND_DISPLAY

run() {
  local n="$1"
  if ! timeout 120 "$src/scripts/run" >"$work/run$n.log" 2>&1; then
    echo "run $n failed:"; cat "$work/run$n.log"; exit 1
  fi
  grep "^run-probe:" "$work/run$n.log"
}

first="$(run 1)"
case "$first" in
  *"logged in through the login page; logins=1"*) ;;
  *) echo "the first run did not log in once: $first"; cat "$work/run1.log"; exit 1 ;;
esac
[ -s "$STATION_SIM_STATE" ] || { echo "the simulator kept no session file"; exit 1; }

second="$(run 2)"
case "$second" in
  *"started logged in on /MainTabView; logins=0"*) ;;
  *) echo "the second run did not start logged in: $second"; cat "$work/run2.log"; exit 1 ;;
esac
echo "$first"
echo "$second"
