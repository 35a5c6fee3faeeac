#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::url_launcher {
inline constexpr const char *kChannel = "bootvane/url_launcher";
} // namespace plugins::url_launcher
