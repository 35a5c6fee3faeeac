#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::vibration {
inline constexpr const char *kChannel = "bootvane/vibration";
} // namespace plugins::vibration
