/*
 * Builds requests from the client's base options and hands each one to a new Call. The get and
 * post helpers start from makeRequest, add their own part and go through send, which creates the
 * Call and starts it. The client tracks running calls only as its direct QObject children, which
 * is how the destructor finds them.
 */
#include "http/client.h"

#include "http/call.h"
#include "http/http_logging.h"

namespace http {

Q_LOGGING_CATEGORY(lcHttp, "lib.http")
Q_LOGGING_CATEGORY(lcHttpWire, "lib.http.wire", QtInfoMsg)

Client::Client(ClientOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
}

Client::~Client()
{
    // Abort running calls before the network manager goes, without running their callbacks.
    const QList<Call *> calls = findChildren<Call *>(Qt::FindDirectChildrenOnly);
    // The list is a snapshot, so a deleted call leaving the client's children does not disturb the
    // loop.
    for (Call *call : calls) {
        call->m_finished = true;
        delete call;
    }
}

void Client::addInterceptor(std::shared_ptr<Interceptor> interceptor)
{
    m_interceptors.append(std::move(interceptor));
}

Request Client::makeRequest(Method method, const QString &path) const
{
    Request request;
    request.method = method;
    request.path = path;
    request.baseUrl = m_options.baseUrl;
    // Copies the headers as they are now, so a later change through headers() does not reach this
    // request.
    request.headers = m_options.headers;
    return request;
}

Call *Client::get(const QString &path, const QVariantMap &query, QObject *context, Callback callback)
{
    Request request = makeRequest(Method::get, path);
    request.query = query;
    return send(std::move(request), context, std::move(callback));
}

Call *Client::post(const QString &path, const QVariant &body, const QByteArray &contentType, QObject *context,
                   Callback callback)
{
    Request request = makeRequest(Method::post, path);
    request.body = body;
    // Replaces a base Content-Type in this request only; the client's own headers stay as they
    // were.
    request.headers.set("Content-Type", contentType);
    return send(std::move(request), context, std::move(callback));
}

Call *Client::send(Request request, QObject *context, Callback callback)
{
    auto *call = new Call(this, std::move(request), context, std::move(callback));
    call->start();
    return call;
}

} // namespace http
