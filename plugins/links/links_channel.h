#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::links {
inline constexpr const char *kChannel = "bootvane/links";
} // namespace plugins::links
