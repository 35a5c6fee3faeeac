#pragma once

#include "http/request.h"
#include "http/response.h"

#include <QNetworkReply>
#include <QString>

#include <optional>
#include <variant>

namespace http {

/// Why a request got no acceptable reply.
enum class ErrorKind {
    connectTimeout, ///< the request was not sent within the connect time-out
    sendTimeout,    ///< sending the body took too long (this client sets no send time-out)
    receiveTimeout, ///< sent, but the reply was not complete within the receive time-out
    badResponse,    ///< the server answered with a status outside 200-299
    cancel,         ///< cancelled by the caller or an interceptor
    connectionRefused,
    hostNotFound,    ///< the host name could not be resolved
    tlsHandshake,    ///< the TLS handshake failed
    remoteClosed,    ///< the peer closed or reset the connection before the reply was complete
    unreadableReply, ///< the reply could not be parsed (not HTTP, or rejected by an interceptor)
    other,
};

[[nodiscard]] const char *errorKindName(ErrorKind kind);

/// Maps a QNetworkReply failure to an error kind (time-outs and statuses are decided by the client).
[[nodiscard]] ErrorKind errorKindFor(QNetworkReply::NetworkError error);

/// Kinds that by their nature happen before any byte of the request reached the server.
[[nodiscard]] bool isPreSendKind(ErrorKind kind);

/// A transport failure: what went wrong, whether the request had been sent, and the reply if any.
struct Error
{
    ErrorKind kind = ErrorKind::other;
    /// True when the failure happened before the request was sent: the server cannot have acted.
    bool beforeSend = false;
    /// The text of the underlying error; "Http status error [<status>]" for a bad status.
    QString message;
    Request request;
    /// The reply of a bad status (body kept).
    std::optional<Response> response;
    QNetworkReply::NetworkError networkError = QNetworkReply::NoError;
    /// How often the failed attempt wrote the request: 0 when it was not sent, 2 when Qt wrote a
    /// GET again by itself after its connection dropped.
    int sends = 0;

    /// An error raised by an interceptor, e.g. a reply whose body it cannot read.
    [[nodiscard]] static Error make(ErrorKind kind, const QString &message, const Request &request,
                                    bool beforeSend = false);
    /// "<kind>: <message>" for logs.
    [[nodiscard]] QString toString() const;
};

/// Either the reply or the failure of one call.
class Result
{
public:
    Result(Response response)
        : m_value(std::move(response))
    {
    }
    Result(Error error)
        : m_value(std::move(error))
    {
    }

    [[nodiscard]] bool isOk() const { return std::holds_alternative<Response>(m_value); }
    [[nodiscard]] const Response &response() const { return std::get<Response>(m_value); }
    [[nodiscard]] const Error &error() const { return std::get<Error>(m_value); }

private:
    std::variant<Response, Error> m_value;
};

} // namespace http
