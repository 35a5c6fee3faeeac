#!/usr/bin/env bash
# Paint time per frame of the bar charts (growth and fling, 10 and 60 items, pixel ratios 1 and
# 3). Run by hand after a build:
#   bench/bar_charts.sh [build-dir] [rounds]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
rounds="${2:-5}"
bench="$build/bin/bar_charts_bench"
[ -x "$bench" ] || { echo "build first: $bench is missing" >&2; exit 1; }
QT_QPA_PLATFORM=offscreen "$bench" --rounds "$rounds" 2>/dev/null | column -t -s $'\t'
