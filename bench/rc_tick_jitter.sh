#!/usr/bin/env bash
# Tick jitter of the remote-control loop under a busy UI (bench/rc_tick_jitter/main.cpp), against
# its own mosquitto broker on a free loopback port. Run by hand after a build:
#   bench/rc_tick_jitter.sh [build-dir] [rc_tick_jitter options...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
bench="$build/bin/rc_tick_jitter"
[ -x "$bench" ] || { echo "build first: $bench is missing (target rc_tick_jitter)" >&2; exit 1; }

dir="$(mktemp -d /tmp/bootvane-bench-mosquitto.XXXXXX)"
trap 'kill $broker_pid 2>/dev/null || true; rm -rf "$dir"' EXIT
broker_pid=""
. "$root/scripts/broker.sh"
start_broker "$dir"
QT_QPA_PLATFORM=offscreen "$bench" --port "$broker_port" "$@"
