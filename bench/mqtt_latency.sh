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
port="$(node -e 'const s = require("net").createServer().listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); })')"
printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\n' "$port" >"$dir/mosquitto.conf"
/usr/sbin/mosquitto -c "$dir/mosquitto.conf" >"$dir/mosquitto.log" 2>&1 &
broker=$!
trap 'kill "$broker" 2>/dev/null || true; rm -rf "$dir"' EXIT
for _ in $(seq 1 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  kill -0 "$broker" 2>/dev/null || { cat "$dir/mosquitto.log"; echo "the broker did not start" >&2; exit 1; }
  sleep 0.1
done
"$bench" --port "$port" "$@"
