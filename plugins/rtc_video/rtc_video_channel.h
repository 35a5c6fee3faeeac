#pragma once

// What the two halves of the RTC video plugin share: the channels, method names and the view
// type.
//
// App → plugin (kChannel): kCreate {appId, token}, kSetParameters {autoPublish, autoSubscribe,
// bitrateMode, connectTimeoutMs, bluetoothAudio}, kRegisterListener, kUnregisterListener,
// kLoginRoom {roomId, userId, displayName, compulsive}, kLogoutRoom, kSetRemoteVideoView and
// kRefreshRemoteVideoView {viewId, userId (integer)}, kGetUserAttribute {userId},
// kSendMessageToUser {userId}, kSetUserAttribute, kDestroy.
// Plugin → app (kEventsChannel): kRoomEvent {kind, number, params} while a listener is registered.
namespace plugins::rtc_video {
inline constexpr const char *kChannel = "bootvane/rtc_video";
inline constexpr const char *kEventsChannel = "bootvane/rtc_video/events";
inline constexpr const char *kViewType = "bootvane/rtc_video/view";

inline constexpr const char *kCreate = "create";
inline constexpr const char *kSetParameters = "setParameters";
inline constexpr const char *kRegisterListener = "registerListener";
inline constexpr const char *kUnregisterListener = "unregisterListener";
inline constexpr const char *kLoginRoom = "loginRoom";
inline constexpr const char *kLogoutRoom = "logoutRoom";
inline constexpr const char *kSetRemoteVideoView = "setRemoteVideoView";
inline constexpr const char *kRefreshRemoteVideoView = "refreshRemoteVideoView";
inline constexpr const char *kGetUserAttribute = "getUserAttribute";
inline constexpr const char *kSendMessageToUser = "sendMessageToUser";
inline constexpr const char *kSetUserAttribute = "setUserAttribute";
inline constexpr const char *kDestroy = "destroy";

inline constexpr const char *kRoomEvent = "room#event";

/// Kinds of room events, as they travel in kRoomEvent's "kind".
inline constexpr const char *kKindRoomEvent = "roomEventUpdate";
inline constexpr const char *kKindPeerConnectState = "peerConnectStateUpdate";
inline constexpr const char *kKindRoomDataMessage = "roomDataMessage";
inline constexpr const char *kKindEngineStatistics = "engineStatisticsInfo";
inline constexpr const char *kKindStreamInfo = "streamInfoUpdate";
inline constexpr const char *kKindErrorInfo = "errorInfoUpdate";

/// The room's own addresses: with this variable set to a WebSocket URL the stand-in joins that
/// room service; without it a login succeeds and nobody else is ever in the room.
inline constexpr const char *kRoomUrlVariable = "BOOTVANE_RTC_SIM_URL";

/// The test pattern's frame rate.
inline constexpr int kFramesPerSecond = 15;
} // namespace plugins::rtc_video
