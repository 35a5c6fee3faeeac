#pragma once

#include "http/error.h"
#include "http/interceptor.h"

#include <QPointer>

#include <chrono>

namespace http {

class Client;

/// Which failed requests may be sent again, and how often.
///
/// A failure before the request was sent (connect time-out, refused, unresolved host, TLS
/// handshake) is retried for every method: the server never saw it. A GET is also retried after
/// the other transport failures (connection closed or reset, unreadable reply, other), since
/// reading twice does no harm. A POST that was sent is never sent again: the server may already
/// have acted on it. Time-outs after sending, bad statuses and cancellations are never retried.
///
/// A request reaches the server at most maxRetries + 1 times in all. Qt itself writes a GET once
/// more when its connection drops before the reply; those writes count, and a GET that was sent is
/// only retried while the next attempt, even written twice, stays within that limit.
struct RetryPolicy
{
    static constexpr int kMaxRetries = 2;
    static constexpr auto kRetryDelay = std::chrono::milliseconds(1000);
    /// The request's extra value counting the re-sends already made.
    static constexpr char kRetriesKey[] = "retries";
    /// The request's extra value counting how often earlier attempts wrote it.
    static constexpr char kSendsKey[] = "sends";
    /// The most writes one attempt may make (ours and Qt's own re-send).
    static constexpr int kMostSendsPerAttempt = 2;

    int maxRetries = kMaxRetries;
    std::chrono::milliseconds delay = kRetryDelay;

    /// Whether the kind and moment of `error` allow a re-send at all (ignores the count).
    [[nodiscard]] static bool isRetryable(const Error &error);
    /// Whether `error` is retryable and its request has re-sends left.
    [[nodiscard]] bool shouldRetry(const Error &error) const;
    /// The re-sends already made for `request` (0 when none).
    [[nodiscard]] static int retriesOf(const Request &request);
    /// How often earlier attempts of `request` wrote it.
    [[nodiscard]] static int sendsOf(const Request &request);
};

/// Error interceptor that re-sends a failed request through its client by the RetryPolicy.
///
/// The re-sent request runs the whole chain again with "retries" increased in its extra values.
/// If it answers, its reply becomes the reply of the failed request; if it fails, the original
/// failure is passed on, so callers see one failure however many attempts were made.
class RetryInterceptor : public Interceptor
{
public:
    explicit RetryInterceptor(Client *client, RetryPolicy policy = {});

    void onError(Error error, const ErrorHandler &handler) override;

    [[nodiscard]] const RetryPolicy &policy() const { return m_policy; }

private:
    QPointer<Client> m_client;
    RetryPolicy m_policy;
};

} // namespace http
