#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::sound {
inline constexpr const char *kChannel = "bootvane/sound";
} // namespace plugins::sound
