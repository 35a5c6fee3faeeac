#!/usr/bin/env bash
# The vehicle page's marker build: three departure bubbles per load at pixel ratios 2 and 3.
# Run by hand after a build:
#   bench/vehicle_page.sh [build-dir] [rounds]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
rounds="${2:-50}"
bench="$build/bin/vehicle_page_bench"
[ -x "$bench" ] || { echo "build first: $bench is missing" >&2; exit 1; }
QT_QPA_PLATFORM=offscreen "$bench" --rounds "$rounds" 2>/dev/null | column -t -s $'\t'
