#!/usr/bin/env bash
# The trip detail page with a leg of 10,000 points: reply to line on screen, panning and sheet
# drags. Run by hand after a build:
#   bench/trip_route.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
bench="$build/bin/trip_route_bench"
[ -x "$bench" ] || { echo "build first: $bench is missing" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
"$bench" --points 10000 2>/dev/null
