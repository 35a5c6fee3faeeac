#!/usr/bin/env bash
# A reply of about 100 MB on the order search page (the simulator with every display text 100 k
# characters long): the longest time the UI thread is away from its event loop while the reply
# arrives and its results show, over SEARCH_BENCH_ROUNDS searches (default 5); then an ordinary
# reply's time from the call to its callback (2,000 GETs of a 2 kB list reply). Run by hand after
# a build:
#   bench/search_reply.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
for bench in search_reply_bench http_reply_bench; do
  [ -x "$build/bin/$bench" ] || { echo "build first: $build/bin/$bench is missing" >&2; exit 1; }
done
export QT_QPA_PLATFORM=offscreen
"$build/bin/search_reply_bench" 2>/dev/null | grep -E '^(round|[0-9]|longest)'
"$build/bin/http_reply_bench" 2>/dev/null
