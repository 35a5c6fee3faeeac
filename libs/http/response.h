#pragma once

#include "http/headers.h"
#include "http/request.h"

#include <QByteArray>
#include <QJsonValue>

namespace http {

/// A reply from the server: status, headers, raw body and the body as JSON.
struct Response
{
    int status = 0;
    Headers headers;
    QByteArray body;
    /// The body parsed as JSON (an object or an array) when it is JSON, else undefined.
    /// Response interceptors may replace it with what the caller should receive.
    QJsonValue data = QJsonValue(QJsonValue::Undefined);
    /// For a large body, its JSON with every text cut as cutForLog does at the client's
    /// previewTextLimit, for log lines (writing it costs the calling thread little); undefined
    /// for a small body (cut it while writing it), without that limit, or when the body is not
    /// JSON. It follows the body, not what interceptors make of `data`.
    QJsonValue preview = QJsonValue(QJsonValue::Undefined);
    /// The request as it was sent (after the request interceptors).
    Request request;
};

} // namespace http
