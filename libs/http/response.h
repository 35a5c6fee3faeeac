#pragma once

#include "http/headers.h"
#include "http/request.h"

#include <QByteArray>
#include <QVariant>

namespace http {

/// A reply from the server: status, headers, raw body and the body as JSON.
struct Response
{
    int status = 0;
    Headers headers;
    QByteArray body;
    /// The body parsed as JSON (map, list or scalar) when it is JSON, else an invalid QVariant;
    /// a QJsonObject when the request asked for it (extraKey::kJsonObjectData) and the body is
    /// a JSON object.
    /// Response interceptors may replace it with what the caller should receive.
    QVariant data;
    /// The request as it was sent (after the request interceptors).
    Request request;
};

} // namespace http
