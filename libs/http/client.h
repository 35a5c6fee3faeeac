#pragma once

#include "http/error.h"
#include "http/headers.h"
#include "http/interceptor.h"
#include "http/request.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace http {

class Call;

/// Base options of a client; tests shrink the time-outs.
struct ClientOptions
{
    /// Until the request has been sent: name resolution, connecting, TLS and writing it.
    static constexpr auto kConnectTimeout = std::chrono::milliseconds(15000);
    /// From the request having been sent until the reply is complete.
    static constexpr auto kReceiveTimeout = std::chrono::milliseconds(10000);

    /// Scheme and host (no trailing slash needed); request paths are appended to it.
    QUrl baseUrl;
    /// Headers every request starts with.
    Headers headers;
    std::chrono::milliseconds connectTimeout = kConnectTimeout;
    std::chrono::milliseconds receiveTimeout = kReceiveTimeout;
    /// When above 0, each large reply (ReplyDecoder::kInlineBytes) also carries
    /// Response::preview: its JSON with every text longer than this cut (made with the body, away
    /// from the client's thread), for log lines.
    qsizetype previewTextLimit = 0;
};

/// Delivers the result of a call; runs on the thread of the client.
using Callback = std::function<void(const Result &)>;

/// HTTP client on QNetworkAccessManager with base options and an interceptor chain.
///
/// Every call runs the request interceptors in order, sends, then runs the response interceptors
/// (for a status 200-299) or the error interceptors (any failure). Calls are bound to a context
/// object: when it is destroyed first, the call is aborted and its callback never runs. Destroying
/// the client aborts its calls the same way.
class Client : public QObject
{
    Q_OBJECT

public:
    explicit Client(ClientOptions options, QObject *parent = nullptr);
    ~Client() override;

    [[nodiscard]] const ClientOptions &options() const { return m_options; }
    /// The base headers, changeable between calls.
    [[nodiscard]] Headers &headers() { return m_options.headers; }

    void addInterceptor(std::shared_ptr<Interceptor> interceptor);
    [[nodiscard]] const QList<std::shared_ptr<Interceptor>> &interceptors() const { return m_interceptors; }

    /// A request with the base URL and the base headers filled in.
    [[nodiscard]] Request makeRequest(Method method, const QString &path) const;

    /// GET `path` with `query` as its query parameters.
    Call *get(const QString &path, const QVariantMap &query, QObject *context, Callback callback);
    /// POST `path` with `body` encoded by `contentType` (form or JSON).
    Call *post(const QString &path, const QVariant &body, const QByteArray &contentType, QObject *context,
               Callback callback);
    /// Sends `request` exactly as given (re-sends use this). `context` may be null: the callback
    /// then runs as long as the client lives. The returned call lives until it has finished.
    Call *send(Request request, QObject *context, Callback callback);

    [[nodiscard]] QNetworkAccessManager *networkAccessManager() { return &m_network; }

private:
    ClientOptions m_options;
    QNetworkAccessManager m_network;
    QList<std::shared_ptr<Interceptor>> m_interceptors;
};

} // namespace http
