#pragma once

// Channels shared by the two halves of the plugin.
//
// Method channel kChannel:
// - "inject" {"x", "y", "z"} (m/s², gravity included): feeds one accelerometer sample into the
//   stream, as if the sensor had read it (tests and desktop runs, where no sensor exists).
// - "isAvailable" → bool: whether a hardware accelerometer backs the stream.
// Event channel kAccelerometerEvents: one map {"x", "y", "z"} (doubles, m/s², gravity included)
// per sample while the app listens.
namespace plugins::motion_sensors {
inline constexpr const char *kChannel = "bootvane/motion_sensors";
inline constexpr const char *kAccelerometerEvents = "bootvane/motion_sensors/accelerometer";
} // namespace plugins::motion_sensors
