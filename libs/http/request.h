#pragma once

#include "http/headers.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

namespace http {

/// The HTTP methods this client sends.
enum class Method { get, post };

[[nodiscard]] QByteArray methodName(Method method);

/// Content types the client knows how to encode a body for.
namespace contentType {
inline constexpr char kForm[] = "application/x-www-form-urlencoded;charset=utf-8";
inline constexpr char kJson[] = "application/json; charset=utf-8";
} // namespace contentType

/// One request as the interceptors see and may change it; re-sending it repeats it exactly.
struct Request
{
    Method method = Method::get;
    /// A path under the client's base URL (starting with "/"), or a whole URL used unchanged.
    QString path;
    /// Query parameters, encoded like a form; a null value is sent as the bare key (encoding.h).
    QVariantMap query;
    /// The body: a map or list, encoded by the "Content-Type" header (form or JSON); a QByteArray
    /// is sent as it is. An invalid QVariant means no body.
    QVariant body;
    /// Header fields; the client's default headers are already in them when interceptors run.
    Headers headers;
    /// Values that travel with the request through the chain and its re-sends (e.g. "retries").
    QVariantMap extra;
    /// Filled in by the client from its base URL before the interceptors run.
    QUrl baseUrl;

    /// The full URL: `path` resolved against `baseUrl`, with `query` appended.
    [[nodiscard]] QUrl url() const;
    /// The encoded body for the current "Content-Type" header.
    [[nodiscard]] QByteArray encodedBody() const;
};

} // namespace http
