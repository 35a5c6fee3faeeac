#!/usr/bin/env bash
# The event log's offline copy: the UI thread's cost per record while the internet probe answers
# "offline", at 1,000, 5,000 and 20,000 offline records. The file goes to a folder on the disk the
# build is on (not a memory file system). Run by hand after a build:
#   bench/offline_log.sh [build-dir] [options of offline_log_bench]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
bench="$build/bin/offline_log_bench"
[ -x "$bench" ] || { echo "build first: $bench is missing" >&2; exit 1; }
data=$(mktemp -d "$build/offline-log-bench.XXXXXX")
trap 'rm -rf "$data"' EXIT
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
XDG_DATA_HOME="$data" QT_QPA_PLATFORM=offscreen "$bench" "$@" 2>/dev/null
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
