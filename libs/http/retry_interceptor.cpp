/*
 * Decides whether a failed request goes out again and, if so, sends it after a delay. onError asks
 * the policy, copies the request with both counters raised and hands the copy to the client from a
 * timer. The counters travel in the request's extra values, so a nested attempt that fails sees
 * the totals of those before it.
 */
#include "http/retry_interceptor.h"

#include "http/client.h"
#include "http/http_logging.h"
#include "http/redaction.h"

#include <QTimer>

namespace http {

bool RetryPolicy::isRetryable(const Error &error)
{
    switch (error.kind) {
    case ErrorKind::receiveTimeout:
    case ErrorKind::sendTimeout:
    case ErrorKind::badResponse:
    case ErrorKind::cancel:
        return false;
    case ErrorKind::connectTimeout:
    case ErrorKind::connectionRefused:
    case ErrorKind::hostNotFound:
    case ErrorKind::tlsHandshake:
    case ErrorKind::remoteClosed:
    case ErrorKind::unreadableReply:
    case ErrorKind::other:
        break;
    }
    return error.beforeSend || error.request.method == Method::get;
}

bool RetryPolicy::shouldRetry(const Error &error) const
{
    if (!isRetryable(error) || retriesOf(error.request) >= maxRetries)
        return false;
    // With maxRetries 2 the limit is 3 writes: after one write 1 + 2 <= 3 allows another attempt,
    // after two writes 2 + 2 > 3 does not. With no write so far, the retry count checked above is
    // the only limit.
    const int sends = sendsOf(error.request) + error.sends;
    return sends == 0 || sends + kMostSendsPerAttempt <= maxRetries + 1;
}

int RetryPolicy::sendsOf(const Request &request)
{
    return request.extra.value(QLatin1String(kSendsKey), 0).toInt();
}

int RetryPolicy::retriesOf(const Request &request)
{
    return request.extra.value(QLatin1String(kRetriesKey), 0).toInt();
}

RetryInterceptor::RetryInterceptor(Client *client, RetryPolicy policy)
    : m_client(client)
    , m_policy(policy)
{
}

void RetryInterceptor::onError(Error error, const ErrorHandler &handler)
{
    if (!m_client || !m_policy.shouldRetry(error)) {
        handler.next(std::move(error));
        return;
    }
    Request again = error.request;
    const int retries = RetryPolicy::retriesOf(again) + 1;
    again.extra.insert(QLatin1String(RetryPolicy::kRetriesKey), retries);
    again.extra.insert(QLatin1String(RetryPolicy::kSendsKey), RetryPolicy::sendsOf(again) + error.sends);
    qCInfo(lcHttp).noquote() << "re-sending" << methodName(again.method) << redactUrl(again.url()) << "after"
                             << errorKindName(error.kind) << "attempt" << retries + 1;

    // The client may be destroyed during the delay; the QPointer is then null and the original
    // error is passed on.
    QPointer<Client> client = m_client;
    QTimer::singleShot(m_policy.delay, handler.guard(), [client, again, error, handler]() {
        if (!client) {
            handler.next(error);
            return;
        }
        // The nested call is bound to this call: it ends if this one is abandoned.
        client->send(again, handler.guard(), [error, handler](const Result &result) {
            if (result.isOk())
                handler.resolve(result.response());
            else
                handler.next(error);
        });
    });
}

} // namespace http
