#!/usr/bin/env bash
# A reply of many small values: "/shop/order/history" answering about 20 MB (the period's counters
# and ten million numbers). Prints the decoding worker's time for it against a bare parse of the
# same bytes, and the longest UI-thread block while the app's client posts, receives and delivers
# it (its "post success" console line included), over HISTORY_BENCH_ROUNDS rounds (default 5).
# Run by hand after a build:
#   bench/history_reply.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
[ -x "$build/bin/history_reply_bench" ] || { echo "build first: $build/bin/history_reply_bench is missing" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
"$build/bin/history_reply_bench" 2>/dev/null | grep -E '^(reply|parse|round|[0-9]|longest)'
