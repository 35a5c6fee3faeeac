#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::status_bar {
inline constexpr const char *kChannel = "bootvane/status_bar";
} // namespace plugins::status_bar
