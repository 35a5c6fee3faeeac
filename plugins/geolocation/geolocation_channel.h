#pragma once

// Channel shared by the two halves of the plugin. "position#current" answers the latest known
// position {lat, lng, accuracy, heading}, or null when there is none.
namespace plugins::geolocation {
inline constexpr const char *kChannel = "bootvane/geolocation";
inline constexpr const char *kCurrentPosition = "position#current";
/// "lat,lng" in degrees: the phone's position where the machine has no positioning source.
inline constexpr const char *kFixedPositionEnv = "BOOTVANE_FIXED_POSITION";
} // namespace plugins::geolocation
