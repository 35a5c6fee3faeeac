/*
 * Sorts network failures into the client's own error kinds and builds the Error values that carry
 * them. errorKindFor translates Qt's codes, and Error::make uses isPreSendKind to decide whether
 * the request counts as unsent. errorKindName supplies the fixed names that toString puts in front
 * of the message.
 */
#include "http/error.h"

namespace http {

const char *errorKindName(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::connectTimeout:
        return "connectTimeout";
    case ErrorKind::sendTimeout:
        return "sendTimeout";
    case ErrorKind::receiveTimeout:
        return "receiveTimeout";
    case ErrorKind::badResponse:
        return "badResponse";
    case ErrorKind::cancel:
        return "cancel";
    case ErrorKind::connectionRefused:
        return "connectionRefused";
    case ErrorKind::hostNotFound:
        return "hostNotFound";
    case ErrorKind::tlsHandshake:
        return "tlsHandshake";
    case ErrorKind::remoteClosed:
        return "remoteClosed";
    case ErrorKind::unreadableReply:
        return "unreadableReply";
    case ErrorKind::other:
        return "other";
    }
    // Reached only by a value outside the enumerators. With no default label in the switch,
    // compilers can warn when a new kind has no name.
    return "other";
}

ErrorKind errorKindFor(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return ErrorKind::connectionRefused;
    case QNetworkReply::HostNotFoundError:
        return ErrorKind::hostNotFound;
    case QNetworkReply::SslHandshakeFailedError:
        return ErrorKind::tlsHandshake;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError: // the connection dropped and the body could not go again
        return ErrorKind::remoteClosed;
    case QNetworkReply::ProtocolFailure:
        return ErrorKind::unreadableReply;
    case QNetworkReply::OperationCanceledError:
        return ErrorKind::cancel;
    case QNetworkReply::TimeoutError:
        return ErrorKind::connectTimeout;
    // Every code not listed ends here, including NoError, so a caller has to check for success
    // first.
    default:
        return ErrorKind::other;
    }
}

bool isPreSendKind(ErrorKind kind)
{
    // Kinds such as cancel and remoteClosed are left out because they can also occur after bytes
    // have gone out.
    return kind == ErrorKind::connectTimeout || kind == ErrorKind::connectionRefused || kind == ErrorKind::hostNotFound
           || kind == ErrorKind::tlsHandshake;
}

Error Error::make(ErrorKind kind, const QString &message, const Request &request, bool beforeSend)
{
    Error error;
    error.kind = kind;
    error.message = message;
    error.request = request;
    // The kind can raise the flag but never lower it: hostNotFound gives true even when the caller
    // passes false, while cancel keeps what was passed. The response, networkError and sends
    // fields stay at their defaults.
    error.beforeSend = beforeSend || isPreSendKind(kind);
    return error;
}

QString Error::toString() const
{
    return QString::fromLatin1(errorKindName(kind)) + QStringLiteral(": ") + message;
}

} // namespace http
