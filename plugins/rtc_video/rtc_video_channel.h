#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::rtc_video {
inline constexpr const char *kChannel = "bootvane/rtc_video";
} // namespace plugins::rtc_video
