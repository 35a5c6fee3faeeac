#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::toast {
inline constexpr const char *kChannel = "bootvane/toast";
} // namespace plugins::toast
