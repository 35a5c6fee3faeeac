#!/usr/bin/env bash
# Measures the built app started offscreen against a bare Qt Quick window (a Text and a Button)
# started the same way in the same run: time from process start to the first frame, resident
# memory after start, and CPU time of the idle process over 10 s. The app is measured on the
# login page (logged out, a fresh data folder). Run by hand after a build:
#   bench/startup.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
app="$build/bin/Bootvane"
bare="$build/bin/bench_bare_window"
for exe in "$app" "$bare"; do
  [ -x "$exe" ] || { echo "build first: $exe is missing" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
hz=$(getconf CLK_TCK)

# measure NAME EXECUTABLE: prints "NAME first_frame_ms rss_kib cpu_seconds_over_10s".
measure() {
  local name=$1 exe=$2 log="$work/$1.log"
  local start_ms pid frame_ms rss_kb t0 t1
  start_ms=$(date +%s%3N)
  XDG_DATA_HOME="$work/data-$name" XDG_CONFIG_HOME="$work/config-$name" HOME="$work/home-$name" \
    QT_QPA_PLATFORM=offscreen BOOTVANE_REPORT_FIRST_FRAME=1 "$exe" 2>"$log" &
  pid=$!
  for _ in $(seq 1 400); do
    grep -q first-frame-epoch-ms "$log" && break
    sleep 0.05
  done
  frame_ms=$(grep -m1 first-frame-epoch-ms "$log" | awk '{print $2}')
  sleep 3 # start-up work settles
  rss_kb=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 10
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v f=$((frame_ms - start_ms)) -v r="$rss_kb" -v d=$((t1 - t0)) -v hz="$hz" \
    'BEGIN { printf "%s %d %d %.3f\n", n, f, r, d / hz }'
}

bare_line=$(measure bare "$bare")
app_line=$(measure app "$app")
read -r _ bare_frame bare_rss bare_cpu <<<"$bare_line"
read -r _ app_frame app_rss app_cpu <<<"$app_line"
printf '%-28s %12s %12s\n' "" "bare window" "app (login)"
printf '%-28s %9d ms %9d ms\n' "first frame after start" "$bare_frame" "$app_frame"
printf '%-28s %8d MiB %8d MiB\n' "resident memory" $((bare_rss / 1024)) $((app_rss / 1024))
printf '%-28s %10s s %10s s\n' "CPU time idle over 10 s" "$bare_cpu" "$app_cpu"
awk -v a="$app_frame" -v b="$bare_frame" -v ra="$app_rss" -v rb="$bare_rss" \
  'BEGIN { printf "app / bare: first frame %.2fx, resident memory %.2fx\n", a / b, ra / rb }'
