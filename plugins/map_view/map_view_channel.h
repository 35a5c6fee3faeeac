#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::map_view {
inline constexpr const char *kChannel = "bootvane/map_view";
} // namespace plugins::map_view
