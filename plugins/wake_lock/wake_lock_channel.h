#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::wake_lock {
inline constexpr const char *kChannel = "bootvane/wake_lock";
} // namespace plugins::wake_lock
