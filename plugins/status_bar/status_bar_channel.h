#pragma once

// Channel shared by the two halves of the plugin, and its methods.
namespace plugins::status_bar {
inline constexpr const char *kChannel = "bootvane/status_bar";
/// {"style": "light" | "dark"}: light or dark status-bar content.
inline constexpr const char *kSetStyle = "setStyle";
/// {"color": ARGB as an integer, "animated": bool}: the system navigation bar's colour.
inline constexpr const char *kSetNavigationBarColor = "setNavigationBarColor";
/// {"white": bool}: whether the status bar's foreground is white.
inline constexpr const char *kSetStatusBarWhiteForeground = "setStatusBarWhiteForeground";
/// No arguments: the calls the stand-in has recorded (a list of {"method", "arguments"}).
inline constexpr const char *kRecordedCalls = "recordedCalls";
} // namespace plugins::status_bar
