#!/usr/bin/env bash
# Starts its own mosquitto broker on a free loopback port and measures the MQTT client's
# publish → subscriber latency over it (bench/mqtt_latency.cpp). Run by hand after a build:
#   bench/mqtt_latency.sh [build-dir] [mqtt_latency options...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
bench="$build/bin/mqtt_latency"
[ -x "$bench" ] || { echo "build first: $bench is missing (target mqtt_latency)" >&2; exit 1; }

dir="$(mktemp -d /tmp/bootvane-bench-mosquitto.XXXXXX)"
trap 'kill $broker_pid 2>/dev/null || true; rm -rf "$dir"' EXIT
broker_pid=""
. "$root/scripts/broker.sh"
start_broker "$dir"
"$bench" --port "$broker_port" "$@"
