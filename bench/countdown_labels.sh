#!/usr/bin/env bash
# What the clock labels cost: an offscreen board with 0, 50 and 500 live labels (the four kinds
# mixed) on the real app clock, 10 s each. Run by hand after a build:
#   bench/countdown_labels.sh [build-dir] [seconds]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
seconds="${2:-10}"
bench="$build/bin/countdown_labels_bench"
[ -x "$bench" ] || { echo "build first: $bench is missing" >&2; exit 1; }
for labels in 0 50 500; do
  QT_QPA_PLATFORM=offscreen "$bench" --labels "$labels" --seconds "$seconds" 2>/dev/null | grep '^labels'
done
