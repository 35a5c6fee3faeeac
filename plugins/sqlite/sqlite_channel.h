#pragma once

// Channel shared by the two halves of the plugin.
namespace plugins::sqlite {
inline constexpr const char *kChannel = "bootvane/sqlite";
} // namespace plugins::sqlite
