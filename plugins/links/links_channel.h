#pragma once

// Channel shared by the two halves of the plugin.
//
// kChannel is an event channel: every event is one opened link (a text). Links that arrive
// while the app is not listening (a cold-start link above all) are kept and delivered when it
// starts listening.
//
// Links reach the native half three ways: the launch options' "url" (a link on the command line
// of a cold start), the application delegate's openUrl, and the local server: a second start of
// the app with a link writes that link, one line of UTF-8, to the running instance's local
// server and ends. The local server is named kServerEnv's value, else kServerPrefix followed by
// the user name, in the user's runtime folder when there is one (else the temporary folder).
// The running instance removes its socket when it quits.
namespace plugins::links {
inline constexpr const char *kChannel = "bootvane/links";
/// The URL scheme other apps open this app with (see torvi-bootvane.desktop).
inline constexpr const char *kScheme = "torvistation";
inline constexpr const char *kServerEnv = "BOOTVANE_LINKS_SERVER";
inline constexpr const char *kServerPrefix = "bootvane-links-";
} // namespace plugins::links
