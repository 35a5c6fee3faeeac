#pragma once

// Channel shared by the two halves of the plugin.
//
// Methods (arguments are maps):
// - "canLaunch" {"url"} → bool: whether something on this machine opens the URL's scheme.
// - "launch" {"url"} → bool: whether the URL was opened. Every launch is recorded.
// - "launchedUrls" → list of texts: the URLs launched so far, oldest first.
namespace plugins::url_launcher {
inline constexpr const char *kChannel = "bootvane/url_launcher";
} // namespace plugins::url_launcher
