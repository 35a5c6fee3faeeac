#!/usr/bin/env bash
# The live board's figures: parsing 1,000 orders, scrolling 1,000 cards against a bare list, and
# idle CPU with 50 cards against a bare list (each scroll run takes about 80 s). Run by hand after a build:
#   bench/board.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
bench="$build/bin/board_bench"
[ -x "$bench" ] || { echo "build first: $bench is missing" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
"$bench" parse --orders 1000 2>/dev/null
"$bench" scroll --orders 1000 2>/dev/null
"$bench" scroll --orders 1000 --bare 2>/dev/null
"$bench" idle --orders 50 2>/dev/null
"$bench" idle --orders 50 --bare 2>/dev/null
