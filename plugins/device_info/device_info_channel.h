#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::device_info {
inline constexpr const char *kChannel = "bootvane/device_info";
} // namespace plugins::device_info
