#!/usr/bin/env bash
# Measures the built app started offscreen against a bare Qt Quick window (a Text and a Button)
# started the same way in the same run: time from process start to the first frame, resident
# memory after start, and CPU time and frames of the idle process over 10 s. The app is measured
# on the login page (logged out, a fresh data folder) and, idle only, on the station master's
# home: logged in as 13800000001 against the station simulator (its own, on a free port, with
# no periodic counter push and no order life cycle, so no "order_count" event changes a
# counter). Run by hand after a build (the simulator needs `scripts/install-deps` once):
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
simpid=""
trap 'kill $simpid 2>/dev/null || true; rm -rf "$work"' EXIT
hz=$(getconf CLK_TCK)

# measure NAME EXECUTABLE [SETTLE_S]: prints "NAME first_frame_ms rss_kib cpu_seconds_over_10s
# frames_over_10s cpu_ms_to_first_frame". Extra environment for the process comes from the array
# `extra_env`.
extra_env=()
measure() {
  local name=$1 exe=$2 settle=${3:-3} log="$work/$1.log"
  local start_ms pid frame_ms frame_cpu rss_kb t0 t1 n0 n1
  start_ms=$(date +%s%3N)
  env XDG_DATA_HOME="$work/data-$name" XDG_CONFIG_HOME="$work/config-$name" HOME="$work/home-$name" \
    QT_QPA_PLATFORM=offscreen BOOTVANE_REPORT_FIRST_FRAME=1 \
    QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true" "${extra_env[@]}" "$exe" 2>"$log" >/dev/null &
  pid=$!
  for _ in $(seq 1 400); do
    grep -q first-frame-epoch-ms "$log" && break
    sleep 0.05
  done
  frame_ms=$(grep -m1 first-frame-epoch-ms "$log" | awk '{print $2}')
  frame_cpu=$(grep -m1 first-frame-epoch-ms "$log" | awk '{print $4}')
  sleep "$settle" # start-up work settles
  rss_kb=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  n0=$(grep -c "Frame rendered" "$log" || true)
  sleep 10
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  n1=$(grep -c "Frame rendered" "$log" || true)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v f=$((frame_ms - start_ms)) -v r="$rss_kb" -v d=$((t1 - t0)) -v hz="$hz" -v fr=$((n1 - n0)) \
    -v c="$frame_cpu" 'BEGIN { printf "%s %d %d %.3f %d %d\n", n, f, r, d / hz, fr, c }'
}

# The station master's home: a simulator of its own, a login through its API, and the stored
# login in the app's data folder, so that the app starts logged in.
start_home() {
  local simlog="$work/sim.log" address
  node "$root/tools/station-sim/src/main.js" --port 0 --count-interval 0 --order-tick 0 --update-port 0 \
    >"$simlog" 2>&1 &
  simpid=$!
  for _ in $(seq 1 100); do
    grep -q "^station-sim listening on" "$simlog" && break
    kill -0 "$simpid" 2>/dev/null || { cat "$simlog" >&2; echo "the station simulator did not start" >&2; exit 1; }
    sleep 0.1
  done
  address=$(grep -m1 "^station-sim listening on" "$simlog" | awk '{print $4}')
  [ -n "$address" ] || { cat "$simlog" >&2; echo "the station simulator did not start" >&2; exit 1; }
  mkdir -p "$work/data-home/Bootvane"
  node - "http://$address" "$work/data-home/Bootvane/user_data.json" <<'JS'
const [base, file] = process.argv.slice(2);
const post = async (path, form) => (await (await fetch(base + path, {
  method: "POST", body: new URLSearchParams(form) })).json()).data;
(async () => {
  const { bizId } = await post("/login/get_verify_code_with_phone", { mobile: "13800000001" });
  const { userInfo } = await post("/login/login_with_verify_code", { mobile: "13800000001", bizId, code: "1234" });
  delete userInfo.isInReview;
  require("fs").writeFileSync(file, JSON.stringify({ USER_MODEL_KEY: userInfo }));
})().catch((e) => { console.error(e); process.exit(1); });
JS
  extra_env=(BOOTVANE_PRODUCTION_API_BASE_URL="http://$address" BOOTVANE_PROBE_HOST=localhost
    BOOTVANE_UPDATE_BASE_URL="http://$(grep -m1 "^station-sim update server on" "$simlog" | awk '{print $5}')")
}

bare_line=$(measure bare "$bare")
app_line=$(measure app "$app")
start_home
home_line=$(measure home "$app" 8) # the home loads its five tabs
extra_env=()
grep -q "to the station-master home" "$work/home.log" || { echo "the app did not open the home" >&2; exit 1; }
read -r _ bare_frame bare_rss bare_cpu bare_frames bare_frame_cpu <<<"$bare_line"
read -r _ app_frame app_rss app_cpu app_frames app_frame_cpu <<<"$app_line"
read -r _ _ _ home_cpu home_frames _ <<<"$home_line"
printf '%-28s %12s %12s %12s\n' "" "bare window" "app (login)" "app (home)"
printf '%-28s %9d ms %9d ms\n' "first frame after start" "$bare_frame" "$app_frame"
printf '%-28s %9d ms %9d ms\n' "CPU time to the first frame" "$bare_frame_cpu" "$app_frame_cpu"
printf '%-28s %8d MiB %8d MiB\n' "resident memory" $((bare_rss / 1024)) $((app_rss / 1024))
printf '%-28s %10s s %10s s %10s s\n' "CPU time idle over 10 s" "$bare_cpu" "$app_cpu" "$home_cpu"
printf '%-28s %12d %12d %12d\n' "frames idle over 10 s" "$bare_frames" "$app_frames" "$home_frames"
awk -v a="$app_frame" -v b="$bare_frame" -v ca="$app_frame_cpu" -v cb="$bare_frame_cpu" -v ra="$app_rss" \
  -v rb="$bare_rss" 'BEGIN { printf "app / bare: first frame %.2fx (CPU time to it %.2fx), resident memory %.2fx\n",
    a / b, ca / cb, ra / rb }'
