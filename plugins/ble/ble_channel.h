#pragma once

// Channel shared by the two halves of the plugin.
//
// Methods:
// - "isSupported" → bool: whether this device has a Bluetooth LE adapter.
// - "adapterState" → text: the adapter's last known state, one of "unknown", "unavailable",
//   "unauthorized", "turningOn", "on", "turningOff", "off".
namespace plugins::ble {
inline constexpr const char *kChannel = "bootvane/ble";
} // namespace plugins::ble
