#!/usr/bin/env bash
# Tick jitter of the remote-control loop under a busy UI (bench/rc_tick_jitter/main.cpp). Run by
# hand after a build:
#   bench/rc_tick_jitter.sh [build-dir] [rc_tick_jitter options...]        cellular, 100 ms, MQTT
#   bench/rc_tick_jitter.sh [build-dir] --ble [rc_tick_jitter options...]  Bluetooth, 150 ms
# The cellular mode starts its own mosquitto broker on a free loopback port; the Bluetooth mode
# starts its own station simulator on a free port and drives "TV-0301" on its Bluetooth air.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  build="$1"
  shift
fi
bench="$build/bin/rc_tick_jitter"
[ -x "$bench" ] || { echo "build first: $bench is missing (target rc_tick_jitter)" >&2; exit 1; }

if [ "${1:-}" = "--ble" ]; then
  shift
  simlog="$(mktemp /tmp/bootvane-bench-sim.XXXXXX.log)"
  simpid=""
  trap 'kill $simpid 2>/dev/null || true; rm -f "$simlog"' EXIT
  node "$root/tools/station-sim/src/main.js" --port 0 --order-tick 0 --count-interval 0 >"$simlog" 2>&1 &
  simpid=$!
  for _ in $(seq 1 100); do
    grep -q "^station-sim listening on" "$simlog" && break
    kill -0 "$simpid" 2>/dev/null || { cat "$simlog"; echo "the station simulator did not start" >&2; exit 1; }
    sleep 0.1
  done
  address=$(grep -m1 "^station-sim listening on" "$simlog" | awk '{print $4}')
  [ -n "$address" ] || { cat "$simlog"; echo "the station simulator did not start" >&2; exit 1; }
  QT_QPA_PLATFORM=offscreen "$bench" --ble-air "ws://$address/__sim/ble-air" "$@"
  exit
fi

dir="$(mktemp -d /tmp/bootvane-bench-mosquitto.XXXXXX)"
trap 'kill $broker_pid 2>/dev/null || true; rm -rf "$dir"' EXIT
broker_pid=""
. "$root/scripts/broker.sh"
start_broker "$dir"
QT_QPA_PLATFORM=offscreen "$bench" --port "$broker_port" "$@"
