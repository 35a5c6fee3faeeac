#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::connectivity {
inline constexpr const char *kChannel = "bootvane/connectivity";
} // namespace plugins::connectivity
