#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::ble {
inline constexpr const char *kChannel = "bootvane/ble";
} // namespace plugins::ble
