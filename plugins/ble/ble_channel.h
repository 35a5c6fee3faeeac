#pragma once

// Channels shared by the two halves of the plugin.
//
// Methods on kChannel (arguments are maps; byte values are lists of integers 0-255; device ids,
// service and characteristic UUIDs are texts; a failure is an error result with a text):
// - "isSupported" → bool: whether this device has a Bluetooth LE adapter.
// - "adapterState" → text: the adapter's last known state, one of "unknown", "unavailable",
//   "unauthorized", "turningOn", "on", "turningOff", "off".
// - "startScan" {timeoutMs} (no filter): "scanResults" events until "stopScan" or the time-out,
//   then "scanStopped". "stopScan".
// - "connect" {deviceId, timeoutMs}: succeeds once the link is up. "isConnected" {deviceId} → bool.
// - "discoverServices" {deviceId} → [{uuid, characteristics: [{uuid, properties: {read, write,
//   writeWithoutResponse, notify, indicate}}]}].
// - "setNotify" {deviceId, service, characteristic, enable}; "read" {...} → value;
//   "write" {..., value, withoutResponse}; "disconnect" {deviceId}; "clearGattCache" {deviceId}.
// Events on kEvents, maps with "event":
// - "adapterState" {state}; "scanResults" {results: [{deviceId, name}]} (every result of the scan
//   so far, the one heard last at the end); "scanStopped";
// - "connectionState" {deviceId, state: "connected" | "disconnected"};
// - "value" {deviceId, service, characteristic, value}.
namespace plugins::ble {
inline constexpr const char *kChannel = "bootvane/ble";
inline constexpr const char *kEvents = "bootvane/ble/events";
/// The error code of every failed operation; the message says what failed.
inline constexpr const char *kErrorCode = "ble";
/// The message of operations this central cannot do (no adapter, no service cache).
inline constexpr const char *kUnsupported = "unsupported";
} // namespace plugins::ble
