#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::geolocation {
inline constexpr const char *kChannel = "bootvane/geolocation";
} // namespace plugins::geolocation
