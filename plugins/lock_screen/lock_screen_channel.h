#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::lock_screen {
inline constexpr const char *kChannel = "bootvane/lock_screen";
} // namespace plugins::lock_screen
