#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::permissions {
inline constexpr const char *kChannel = "bootvane/permissions";
} // namespace plugins::permissions
