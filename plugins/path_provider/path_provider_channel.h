#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::path_provider {
inline constexpr const char *kChannel = "bootvane/path_provider";
} // namespace plugins::path_provider
