#pragma once

// Channels shared by the two halves of the plugin.
//
// Methods on kChannel (arguments are maps):
// - "setup" {"appKey", "channel", "production", "debug", "registrationId"}: sets the service up.
//   "registrationId" is the id the stand-in hands out (a real push service assigns its own).
// - "applyPushAuthority" {"sound", "alert", "badge"}: asks for the notification authority.
// - "getRegistrationID" → text: the registration id, empty while there is none.
// - "setBadge" {"badge": int}: sets the app icon's badge.
// - "inject" {"event": one of the kEvent… names, "message": map} → bool: hands a push event to
//   the app as if the service had delivered it (tests, the station simulator); false when the app
//   is not listening.
// - "recordedCalls" → list of {"method", "arguments"}: the setup, authority and badge calls so far.
//
// Events on kEventChannel: {"event": one of the kEvent… names, "message": map}.
//
// With kServiceUrlVariable set to a WebSocket URL the stand-in registers with that push service
// (the station simulator's "/__sim/push-service") when it is set up, takes the registration id
// the service gives it, and passes on what the service delivers:
//   stand-in -> service: {"op": "register", "registrationId": the configured id, may be empty}
//   service -> stand-in: {"op": "registered", "registrationId"},
//                        {"op": "deliver", "event": one of the kEvent… names, "message": map}
namespace plugins::push {
inline constexpr const char *kChannel = "bootvane/push";
inline constexpr const char *kEventChannel = "bootvane/push/events";

inline constexpr const char *kEventReceiveNotification = "receiveNotification";
inline constexpr const char *kEventOpenNotification = "openNotification";
inline constexpr const char *kEventReceiveMessage = "receiveMessage";

/// The push service the stand-in registers with; unset: none, the configured id is handed out.
inline constexpr const char *kServiceUrlVariable = "BOOTVANE_PUSH_SIM_URL";
} // namespace plugins::push
