#pragma once

#include "http/client.h"
#include "support/fake_http_server.h"

#include <chrono>
#include <functional>
#include <optional>

namespace http::test {

/// Time-outs and retry delay shrunk so the suite stays fast.
inline constexpr auto kTestConnectTimeout = std::chrono::milliseconds(300);
inline constexpr auto kTestReceiveTimeout = std::chrono::milliseconds(300);
inline constexpr auto kTestRetryDelay = std::chrono::milliseconds(20);
/// Upper bound on waiting for any one result; never reached when the code works.
inline constexpr auto kWaitLimit = std::chrono::milliseconds(10000);

/// Options pointing at `baseUrl` with the short test time-outs.
[[nodiscard]] ClientOptions testOptions(const QUrl &baseUrl);

/// Starts a call through `start` and runs the event loop until its callback has run.
[[nodiscard]] std::optional<Result> waitFor(const std::function<void(Callback)> &start);

/// Runs the event loop for `duration`.
void spin(std::chrono::milliseconds duration);

/// A port on loopback where nothing listens.
[[nodiscard]] quint16 closedPort();

} // namespace http::test
