#!/usr/bin/env bash
# Measures the built app started offscreen: time from process start to the first frame, resident
# memory after start, and CPU use of the idle app over 10 s. Run by hand after a build:
#   bench/startup.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
app="$build/bin/Bootvane"
[ -x "$app" ] || { echo "build first: $app is missing" >&2; exit 1; }

log=$(mktemp)
trap 'rm -f "$log"' EXIT
hz=$(getconf CLK_TCK)
start_ms=$(date +%s%3N)
QT_QPA_PLATFORM=offscreen BOOTVANE_REPORT_FIRST_FRAME=1 "$app" 2>"$log" &
pid=$!
for _ in $(seq 1 200); do
  grep -q first-frame-epoch-ms "$log" && break
  sleep 0.05
done
frame_ms=$(grep -m1 first-frame-epoch-ms "$log" | awk '{print $2}')
sleep 2
rss_kb=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
cpu_ticks() { awk '{print $14 + $15}' /proc/$pid/stat; }
t0=$(cpu_ticks); sleep 10; t1=$(cpu_ticks)
kill $pid; wait $pid 2>/dev/null || true

echo "first frame after start: $((frame_ms - start_ms)) ms"
echo "resident memory after start: $((rss_kb / 1024)) MiB"
awk -v d=$((t1 - t0)) -v hz="$hz" 'BEGIN { printf "idle CPU over 10 s: %.1f %% of one core\n", d / hz / 10 * 100 }'
