#!/usr/bin/env bash
# Compares the first frame of two builds of the app back to back against the bare window, which
# pairs tighter than bench/startup.sh on a busy machine: each of N triples (default 30) starts the
# bare window, then the two apps right after each other (in alternating order), each offscreen on
# the login page with a fresh data folder, and reads its first-frame line (process start to the
# first frame, CPU time until then). Prints the medians, the median ratios to the bare window and
# the median difference between the two apps within a triple.
#   bench/first_frame_ab.sh BEFORE_BIN AFTER_BIN [N]
# BEFORE_BIN and AFTER_BIN are folders holding Bootvane, libApp.so and libToolkit.so (a copy of
# an earlier build/bin, say); the bare window is the one beside AFTER_BIN.
set -euo pipefail
before="$(cd "$1" && pwd)" after="$(cd "$2" && pwd)" n="${3:-30}"
for exe in "$before/Bootvane" "$after/Bootvane" "$after/bench_bare_window"; do
  [ -x "$exe" ] || { echo "missing: $exe" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# first LIB_DIR EXECUTABLE: prints "first_frame_ms cpu_ms".
first() {
  local libs=$1 exe=$2 log="$work/log" start pid line
  rm -rf "$work/d"; mkdir -p "$work/d"
  start=$(date +%s%3N)
  env LD_LIBRARY_PATH="$libs" XDG_DATA_HOME="$work/d/data" XDG_CONFIG_HOME="$work/d/config" HOME="$work/d/home" \
    QT_QPA_PLATFORM=offscreen BOOTVANE_REPORT_FIRST_FRAME=1 "$exe" 2>"$log" >/dev/null &
  pid=$!
  for _ in $(seq 1 400); do
    grep -q first-frame-epoch-ms "$log" && break
    sleep 0.01
  done
  sleep 0.3
  kill "$pid"; wait "$pid" 2>/dev/null || true
  line=$(grep -m1 first-frame-epoch-ms "$log")
  echo "$(($(echo "$line" | awk '{print $2}') - start)) $(echo "$line" | awk '{print $4}')"
}

for i in $(seq 1 "$n"); do
  bare=$(first "$after" "$after/bench_bare_window")
  if ((i % 2)); then
    a=$(first "$after" "$after/Bootvane"); b=$(first "$before" "$before/Bootvane")
  else
    b=$(first "$before" "$before/Bootvane"); a=$(first "$after" "$after/Bootvane")
  fi
  echo "$bare $b $a"
done | awk '
  function median(v, k,   i, j, t) {
    for (i = 2; i <= k; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
  }
  { n++; bw[n] = $1; bc[n] = $2; ow[n] = $3; oc[n] = $4; aw[n] = $5; ac[n] = $6
    row[n] = $3 / $1; roc[n] = $4 / $2; raw[n] = $5 / $1; rac[n] = $6 / $2; dw[n] = $5 - $3; dc[n] = $6 - $4 }
  END {
    printf "%d triples; medians: bare %d ms, before %d ms, after %d ms to the first frame; CPU time to it %d / %d / %d ms\n",
      n, median(bw, n), median(ow, n), median(aw, n), median(bc, n), median(oc, n), median(ac, n)
    printf "app / bare, median: before %.2fx (CPU %.2fx), after %.2fx (CPU %.2fx)\n",
      median(row, n), median(roc, n), median(raw, n), median(rac, n)
    printf "after - before, median of the triples: %d ms to the first frame, %d ms of CPU time\n", median(dw, n), median(dc, n)
  }'
