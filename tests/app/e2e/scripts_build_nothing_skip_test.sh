#!/usr/bin/env bash
# scripts_build_nothing_test.sh on folders configured other than by the "default" preset: it
# skips (exit 77) and names what differs, before any script configures or builds the folder; on
# a folder configured as the preset configures it, the check lets it go on.
# usage: scripts_build_nothing_skip_test.sh <source dir>
set -euo pipefail
src="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/bootvane-build-nothing-skip.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# A folder's CMakeCache.txt: the preset's entries, with $1 replaced by $2 ("" drops the entry).
folder() {
  local dir="$work/$1" entry="$2" value="$3"
  mkdir -p "$dir"
  {
    echo "CMAKE_GENERATOR:INTERNAL=Ninja"
    echo "CMAKE_BUILD_TYPE:STRING=RelWithDebInfo"
    echo "CMAKE_CXX_FLAGS_RELWITHDEBINFO:STRING=-O2 -g1"
    echo "CMAKE_CXX_COMPILER_LAUNCHER:STRING=$src/scripts/lib/compiler-cache"
    echo "BOOTVANE_SANITIZE:BOOL=OFF"
  } | awk -F'[:=]' -v entry="$entry" -v value="$value" \
    '$1 != entry { print; next } value != "" { sub(/=.*/, "=" value); print }' >"$dir/CMakeCache.txt"
  echo "$dir"
}

status=0
# name | entry changed | its value ("" drops it) | what the skip must name
while IFS='|' read -r name entry value names; do
  dir="$(folder "$name" "$entry" "$value")"
  rc=0
  out="$("$here/scripts_build_nothing_test.sh" "$src" "$dir" /nonexistent/libApp.so 2>&1)" || rc=$?
  if [ "$rc" != 77 ] || ! grep -q "^skipped: .*$names" <<<"$out"; then
    echo "FAIL $name: exit $rc, wanted 77 naming $names:"
    echo "$out"
    status=1
  elif [ -e "$dir/build.ninja" ]; then
    echo "FAIL $name: the folder was configured"
    status=1
  else
    echo "ok   $name: $(head -n 1 <<<"$out")"
  fi
done <<'CASES'
another compiler launcher|CMAKE_CXX_COMPILER_LAUNCHER|ccache|CMAKE_CXX_COMPILER_LAUNCHER
no compiler launcher|CMAKE_CXX_COMPILER_LAUNCHER||CMAKE_CXX_COMPILER_LAUNCHER
another build type|CMAKE_BUILD_TYPE|Debug|CMAKE_BUILD_TYPE
other flags|CMAKE_CXX_FLAGS_RELWITHDEBINFO|-O0 -g|CMAKE_CXX_FLAGS_RELWITHDEBINFO
another generator|CMAKE_GENERATOR|Unix Makefiles|the generator
the checking build|BOOTVANE_SANITIZE|ON|BOOTVANE_SANITIZE
CASES

# A folder that is not configured at all is skipped too; the preset's own folder passes the check.
rc=0
out="$("$here/scripts_build_nothing_test.sh" "$src" "$work/empty" /nonexistent/libApp.so 2>&1)" || rc=$?
if [ "$rc" != 77 ]; then echo "FAIL an unconfigured folder: exit $rc: $out"; status=1; fi
dir="$(folder preset "" "")"
if ! out="$(cmake -DSOURCE_DIR="$src" -DBUILD_DIR="$dir" -DPRESET=default -P "$here/preset_configured.cmake" 2>&1)"; then
  echo "FAIL a folder configured as the preset configures it is refused: $out"
  status=1
fi
exit "$status"
