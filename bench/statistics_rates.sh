#!/usr/bin/env bash
# The statistics tab receiving a period reply whose on-time rate text is 20 MB: the longest time
# the UI thread is away from its event loop while the reply arrives and its cells show, over
# RATES_BENCH_ROUNDS reloads (default 5; RATES_BENCH_TEXT sets the text's length). Run by hand
# after a build:
#   bench/statistics_rates.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
[ -x "$build/bin/statistics_rates_bench" ] || { echo "build first: $build/bin/statistics_rates_bench is missing" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
"$build/bin/statistics_rates_bench" 2>/dev/null | grep -E '^(round|[0-9]|longest)'
