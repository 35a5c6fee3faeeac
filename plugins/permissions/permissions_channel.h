#pragma once

// Channel shared by the two halves of the plugin. "permission#check" and "permission#request"
// take {permission: "location"} and answer "granted" or "denied".
namespace plugins::permissions {
inline constexpr const char *kChannel = "bootvane/permissions";
inline constexpr const char *kCheck = "permission#check";
inline constexpr const char *kRequest = "permission#request";
/// The answer for the location permission on this machine: "granted" (default) or "denied".
inline constexpr const char *kLocationPermissionEnv = "BOOTVANE_LOCATION_PERMISSION";
} // namespace plugins::permissions
