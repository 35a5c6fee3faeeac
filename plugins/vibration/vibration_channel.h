#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::vibration {
inline constexpr const char *kChannel = "bootvane/vibration";
/// Answers whether the device can vibrate (bool).
inline constexpr const char *kHasVibrator = "hasVibrator";
/// One strong haptic tap.
inline constexpr const char *kHeavyImpact = "heavyImpact";
/// Test and simulator hook on the stand-in: {"present": bool} sets the answer of hasVibrator.
inline constexpr const char *kSetHasVibrator = "setHasVibrator";
/// Test hook on the stand-in: the calls it has recorded.
inline constexpr const char *kRecordedCalls = "recordedCalls";
} // namespace plugins::vibration
