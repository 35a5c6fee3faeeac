# Sourced by the scripts that build (scripts/test, scripts/run, scripts/gallery): they configure and
# build one way, the way CMakePresets.json says, so that one build folder serves them all and none
# of them rebuilds what another built. An IDE that configures from the presets builds the same.

bootvane_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# bootvane_configure <preset> <build folder> [cmake arguments...]
# Configures <build folder> with the configure preset <preset> ("default", or "sanitize" for the
# checking build); the folder may be other than the preset's own (BOOTVANE_BUILD_DIR). A folder
# configured with the other preset is refused: configuring it again would rebuild all of it.
bootvane_configure() {
  local preset="$1" dir="$2"
  shift 2
  local want=OFF have
  [ "$preset" = sanitize ] && want=ON
  if [ -f "$dir/CMakeCache.txt" ]; then
    have="$(sed -n 's/^BOOTVANE_SANITIZE:BOOL=//p' "$dir/CMakeCache.txt")"
    if [ -n "$have" ] && [ "$have" != "$want" ]; then
      echo "$dir is configured with BOOTVANE_SANITIZE=$have; the $preset preset builds with $want: use another build folder (BOOTVANE_BUILD_DIR)" >&2
      return 1
    fi
  fi
  cmake -S "$bootvane_root" --preset "$preset" -B "$dir" "$@" >/dev/null
}

# bootvane_build <build folder> [cmake --build arguments...]
bootvane_build() {
  "$bootvane_root/scripts/cmake-build" "$@"
}
