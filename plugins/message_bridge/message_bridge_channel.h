#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::message_bridge {
inline constexpr const char *kChannel = "message_bridge";
} // namespace plugins::message_bridge
