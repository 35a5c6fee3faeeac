#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::scanner {
inline constexpr const char *kChannel = "bootvane/scanner";
} // namespace plugins::scanner
