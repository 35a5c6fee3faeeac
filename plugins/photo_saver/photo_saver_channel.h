#pragma once

// Channel shared by the two halves of the plugin.
//
// Methods (arguments are maps):
// - "saveImage" {"url"} → true once the image at the URL is saved into the user's pictures.
//   Errors: "invalid_url" (empty, not http(s), or none of kImageExtensions in its lower-cased
//   text), "download_failed" (network error, time-out, HTTP error, empty or too large body),
//   "write_failed" (the pictures folder or the file could not be written).
namespace plugins::photo_saver {
inline constexpr const char *kChannel = "bootvane/photo_saver";
inline constexpr const char *kSaveImage = "saveImage";
inline constexpr const char *kInvalidUrl = "invalid_url";
inline constexpr const char *kDownloadFailed = "download_failed";
inline constexpr const char *kWriteFailed = "write_failed";
/// A URL is taken for an image when its lower-cased text contains one of these.
inline constexpr const char *kImageExtensions[] = {".jpeg", ".png", ".jpg", ".gif", ".webp", ".tif", ".heic"};
} // namespace plugins::photo_saver
