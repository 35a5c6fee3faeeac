#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::preferences {
inline constexpr const char *kChannel = "bootvane/preferences";
} // namespace plugins::preferences
