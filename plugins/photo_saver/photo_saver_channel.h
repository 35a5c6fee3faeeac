#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::photo_saver {
inline constexpr const char *kChannel = "bootvane/photo_saver";
} // namespace plugins::photo_saver
