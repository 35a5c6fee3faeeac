#pragma once

// What the two halves of the scanner plugin share: the channels, method names, event shapes and
// the preview's view type.
//
// App → plugin (kChannel), arguments are maps:
// - kStart {window: [x, y, width, height], viewWidth, viewHeight}: opens the frame source and
//   decodes the part of each frame that lies under the scan window; the window is in the
//   preview's coordinates (a view of viewWidth × viewHeight showing the frame cropped to fill).
//   Returns the torch state. Starting again only moves the window.
// - kStop: closes the source; no detection follows.
// - kToggleTorch: switches the torch where the source has one; returns the torch state.
// - kInjectFrame {png: bytes}: one frame through the same decode path (tests).
// Plugin → app (kEventsChannel, while listened to): {kind: kDetected, format, isQr, text} and
// {kind: kTorch, state}.
namespace plugins::scanner {
inline constexpr const char *kChannel = "bootvane/scanner";
inline constexpr const char *kEventsChannel = "bootvane/scanner/events";
inline constexpr const char *kPreviewViewType = "bootvane/scanner/preview";

inline constexpr const char *kStart = "start";
inline constexpr const char *kStop = "stop";
inline constexpr const char *kToggleTorch = "toggleTorch";
inline constexpr const char *kInjectFrame = "injectFrame";

inline constexpr const char *kDetected = "detected";
inline constexpr const char *kTorch = "torch";

/// Torch states as they travel: not reported (no torch, or not known yet), on, off.
inline constexpr const char *kTorchUnknown = "unknown";
inline constexpr const char *kTorchOn = "on";
inline constexpr const char *kTorchOff = "off";

/// Where frames come from: "camera" (the default where a video input exists), "images:<folder>"
/// (the image files of a folder in turn) or "none" (injected frames only).
inline constexpr const char *kSourceVariable = "BOOTVANE_SCANNER_SOURCE";
/// The image source shows its next file this often (milliseconds).
inline constexpr int kImageIntervalMs = 500;
} // namespace plugins::scanner
