#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::push {
inline constexpr const char *kChannel = "bootvane/push";
} // namespace plugins::push
