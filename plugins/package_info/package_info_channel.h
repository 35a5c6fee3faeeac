#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::package_info {
inline constexpr const char *kChannel = "bootvane/package_info";
} // namespace plugins::package_info
