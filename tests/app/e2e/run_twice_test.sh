#!/usr/bin/env bash
# `scripts/run` twice in a row against the same simulator state: the first run logs in on the
# login page, the second starts logged in (the simulator, restarted, still knows the session)
# and logs in no more. Bootvane runs offscreen with the run probe in place of libApp.so.
# Both runs also check what scripts/run does around the app: the phone's default position and
# the user's own, the receipt pictures drawn without a display (and the one line when their
# tool is not built), the console (each exchange once, secrets masked, long lines cut) and
# nothing left behind in the temporary folder: the first run without a runtime folder (the run
# makes its own), the second with one (the app removes its links socket from it).
# usage: run_twice_test.sh <source dir> <build dir> <probe library>
set -euo pipefail
src="$1" build="$2" probe="$3"

work="$(mktemp -d "${TMPDIR:-/tmp}/bootvane-run-twice.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# A data folder, a simulator state and a temporary folder of this test alone; the rest is what
# scripts/run does.
export XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
export STATION_SIM_STATE="$work/state/sessions.json"
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
export BOOTVANE_RUN_PREBUILT=1 BOOTVANE_BUILD_DIR="$build" BOOTVANE_OFFSCREEN=1
export BOOTVANE_SCREENSHOT="$work/window.png"
export BOOTVANE_APP_LIBRARY="$probe" RUN_PROBE_MOBILE=13800000001
unset STATION_SIM_PORT DISPLAY WAYLAND_DISPLAY BOOTVANE_FIXED_POSITION BOOTVANE_SCANNER_SOURCE
unset BOOTVANE_LINE_LIMIT QT_LOGGING_RULES XDG_RUNTIME_DIR PULSE_RUNTIME_PATH

fail() { echo "$1"; [ -z "${2:-}" ] || cat "$2"; exit 1; }

# Everything a run left in the temporary folder (nothing, when all is well).
leftovers() { find "$TMPDIR" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort | tr '\n' ' '; }

# Called in $(...), which keeps its output: why it failed goes to stderr.
run() {
  local n="$1"
  if ! timeout 120 "$src/scripts/run" >"$work/run$n.log" 2>&1; then
    echo "run $n failed:" >&2; cat "$work/run$n.log" >&2; exit 1
  fi
  grep "^run-probe:" "$work/run$n.log" || { echo "run $n wrote no run-probe line:" >&2; cat "$work/run$n.log" >&2; exit 1; }
}

# The first run as shipped: the phone stands at the fixture's station and the scanner shows the
# receipt pictures, drawn without any display.
first="$(run 1)"
case "$first" in
  *"logged in through the login page; logins=1"*) ;;
  *) fail "the first run did not log in once: $first" "$work/run1.log" ;;
esac
[ -s "$STATION_SIM_STATE" ] || fail "the simulator kept no session file"
case "$first" in
  *"position=39.9965,116.4703 scanner=images:"*) ;;
  *) fail "the first run had no default position or no receipt pictures: $first" "$work/run1.log" ;;
esac
! grep -q "could not connect to display" "$work/run1.log" || fail "make_receipts wanted a display" "$work/run1.log"
# No runtime folder: the run made one for its programs (Qt's runtime-<user>, the sound client's
# pulse-* folder, the links socket) and removed it.
grep -q "^run: no XDG_RUNTIME_DIR: the run's runtime folder is $TMPDIR/bootvane-runtime\." "$work/run1.log" \
  || fail "the run does not say where its runtime folder is" "$work/run1.log"
[ -z "$(leftovers)" ] || fail "the first run left in the temporary folder: $(leftovers)" "$work/run1.log"

# The console: the login exchange written once in the app's form, no second dump of requests or
# replies, secrets masked, no line beyond the limit (400 characters and the note of the length).
[ "$(grep -c '^app\.http: post success--url------ /login/login_with_verify_code' "$work/run1.log")" = 1 ] \
  || fail "the login exchange is not written exactly once" "$work/run1.log"
! grep -Eq '^lib\.http(\.wire)?: (sending|headers|body|reply|finished)' "$work/run1.log" \
  || fail "an exchange is written a second time" "$work/run1.log"
grep -qF '"code":"***"' "$work/run1.log" || fail "the SMS code is not masked" "$work/run1.log"
token="$(node -e 'const s = require(process.argv[1]); const t = JSON.stringify(s).match(/"token":"([^"]+)"/); console.log(t ? t[1] : "")' \
  "$STATION_SIM_STATE")"
[ -n "$token" ] || fail "no session token in the simulator's state"
! grep -qF "$token" "$work/run1.log" || fail "the session token is in the console" "$work/run1.log"
long="$(perl -CSD -ne 'print if length > 440' "$work/run1.log" | head -c 300)"
[ -z "$long" ] || fail "a console line is longer than the limit: $long"

# The second run with a position of the user's and a build without the receipt tool: that
# position, and one line saying why the scanner shows nothing.
shadow="$work/build-without-receipts"
mkdir -p "$shadow/bin"
ln -s "$build/bin/Bootvane" "$shadow/bin/Bootvane"
# The session's runtime folder of the second run: the app's links socket is made there and
# removed when the app quits.
runtime="$work/runtime"
mkdir -m 700 "$runtime"
second="$(XDG_RUNTIME_DIR="$runtime" BOOTVANE_BUILD_DIR="$shadow" BOOTVANE_FIXED_POSITION="31.2304,121.4737" run 2)"
case "$second" in
  *"started logged in on /MainTabView; logins=0"*) ;;
  *) fail "the second run did not start logged in: $second" "$work/run2.log" ;;
esac
case "$second" in
  *"position=31.2304,121.4737 scanner=none"*) ;;
  *) fail "the second run did not keep the user's position: $second" "$work/run2.log" ;;
esac
[ "$(grep -c "make_receipts is not built, so the scanner shows nothing" "$work/run2.log")" = 1 ] \
  || fail "the missing receipt tool is not said in one line" "$work/run2.log"
! grep -q "No such file or directory" "$work/run2.log" || fail "a raw error about a missing file" "$work/run2.log"

# Nothing left in the temporary folder nor a socket in the runtime folder; the simulator's log
# of the last run in the state folder.
[ -z "$(leftovers)" ] || fail "the second run left in the temporary folder: $(leftovers)" "$work/run2.log"
! grep -q "^run: no XDG_RUNTIME_DIR" "$work/run2.log" || fail "the run made a runtime folder beside the session's"
sockets="$(find "$runtime" -type s -printf '%f ')"
[ -z "$sockets" ] || fail "sockets left in the runtime folder: $sockets" "$work/run2.log"
grep -q "^station-sim listening on" "$work/state/station-sim.log" || fail "no simulator log in the state folder"
grep -q "its log: $work/state/station-sim.log" "$work/run2.log" || fail "the run does not say where the simulator's log is" "$work/run2.log"

echo "$first"
echo "$second"
