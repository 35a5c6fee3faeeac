#!/usr/bin/env bash
# The trip records list scrolled through 50 loaded pages, and the statistics page's charts of a
# 90-day range with 300 stops. Run by hand after a build:
#   bench/trip_records.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
bench="$build/bin/trip_records_bench"
[ -x "$bench" ] || { echo "build first: $bench is missing" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
"$bench" records --pages 50 2>/dev/null
for view in 0 1 2; do "$bench" chart --stations 300 --view "$view" 2>/dev/null; done
