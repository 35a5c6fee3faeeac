#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::motion_sensors {
inline constexpr const char *kChannel = "bootvane/motion_sensors";
} // namespace plugins::motion_sensors
