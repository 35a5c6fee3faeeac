#pragma once

#include "http/client.h"
#include "http/error.h"
#include "http/request.h"
#include "http/retry_interceptor.h"
#include "pagekit/guarded.h"
#include "services/user_session.h"
#include "utils/http_app_interceptor.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace app {

/// Time-outs of HttpUtil's clients and the pause before a re-send; tests shrink them.
struct HttpTiming
{
    std::chrono::milliseconds connectTimeout = http::ClientOptions::kConnectTimeout;
    std::chrono::milliseconds receiveTimeout = http::ClientOptions::kReceiveTimeout;
    std::chrono::milliseconds retryDelay = http::RetryPolicy::kRetryDelay;
};

/// Options of HttpUtil::post.
struct HttpPostOptions
{
    /// Shows the loading overlay until the request has ended.
    bool useLoading = false;
    /// http::contentType::kForm (default) or http::contentType::kJson.
    QByteArray contentType = http::contentType::kForm;
};

/// The one way to the server: a client for the current API host with the app's headers,
/// envelope rules, re-sends, fixed toasts per failure and an optional loading overlay.
///
/// Every request builds a new instance with create(), which reads apiBaseUrl at that moment
/// and deletes itself once its request has ended:
///
///   HttpUtil::create()->post("/shop/order/count", {}, this, [this](const HttpUtil::Reply &reply) {
///       if (HttpUtil::succeeded(reply)) { ... }
///   }, {.useLoading = true});
///
/// The reply is the envelope's "data" object with "status" set to its "code", or nothing when no
/// answer was obtained (no connectivity or a transport failure, each already shown as a toast).
///
/// `context` is what the continuation belongs to, as in pagekit::guarded(): it is dropped when the
/// context is a page controller that has closed, or a route that has left the stack, so a late
/// reply never touches a closed page; the client's own part still runs for it (its toasts, the
/// overlay going, the log-out on code 1001). When the context object is destroyed, the request
/// ends with it.
///
/// A request belongs to the login that was live when it was made. When that login has ended
/// before the request ends (the user logged out, an expired login was answered), its failure is
/// only logged, with no toast, and it leaves the loading overlay as it is: the login page, or the
/// next login's request, owns the screen by then. The app's flows that outlive any page (log-out, account deletion,
/// links, push, the update check, the log upload) pass kNoPage, or an object of their own that is no page controller.
class HttpUtil : public QObject
{
    Q_OBJECT
public:
    /// The envelope's "data" object with "status" set to its "code"; nothing when no answer came.
    using Reply = std::optional<QJsonObject>;
    using Done = std::function<void(const Reply &reply)>;

    using Timing = HttpTiming;
    using PostOptions = HttpPostOptions;

    /// The context of a request tied to no page: its continuation always runs.
    static constexpr QObject *kNoPage = nullptr;

    static inline const QByteArray kAppName = QByteArrayLiteral("torvi_station_master");
    static inline const QByteArray kPlatform = QByteArrayLiteral("ios");
    static constexpr int kMaxRetries = http::RetryPolicy::kMaxRetries;

    /// "status" of the server's success: 0 for every request of the API...
    static constexpr int kStatusSuccess = 0;
    /// ...and 200 for the update check, whose server answers with that code.
    static constexpr int kStatusUpdateSuccess = 200;

    /// The one success check of a reply: an answer came and its "status" is `success`. Other
    /// statuses a caller acts on (the login's account under review, a code where the caller
    /// decides) it reads itself with statusOf().
    [[nodiscard]] static bool succeeded(const Reply &reply, int success = kStatusSuccess)
    {
        return reply && statusOf(*reply) == success;
    }
    /// The "status" of an answer (-1 when it has none).
    [[nodiscard]] static int statusOf(const QJsonObject &reply)
    {
        return reply.value(QStringLiteral("status")).toInt(-1);
    }

    /// A new client for one request (or several): it deletes itself when its last request has
    /// ended, delivered or dropped.
    [[nodiscard]] static HttpUtil *create();
    /// The one shared client, made on first use with the API host of that moment and kept for
    /// the life of the process (only the login page's SMS-code request uses it).
    [[nodiscard]] static HttpUtil &getInstance();

    /// GET `path` (under the API base URL, or a whole URL) with `data` as query parameters.
    void get(const QString &path, const QVariantMap &data, QObject *context, Done done, bool useLoading = false);
    /// POST `path` with `data` (a map, or a list for JSON) as the body.
    void post(const QString &path, const QVariant &data, QObject *context, Done done, const PostOptions &options = {});

    /// Dismisses the loading overlay and shows the toast for a transport failure; error statuses
    /// and failures of no known kind also go to the event log as "http_error".
    static void formatError(const http::Error &error);
    /// Only the logging of formatError: the failure of a request whose login has ended.
    static void recordError(const http::Error &error);
    /// The toast text for a transport failure of `kind`.
    [[nodiscard]] static QString toastFor(http::ErrorKind kind);

    /// Replaces the timing of clients made from now on (tests).
    static void setTimingForTesting(const Timing &timing);
    [[nodiscard]] static Timing timing();

    /// The underlying client (tests).
    [[nodiscard]] http::Client *client() const { return m_client; }

private:
    enum class Lifetime { OneRequest, Process };
    explicit HttpUtil(Lifetime lifetime);

    void send(http::Request request, QObject *context, Done done, bool useLoading);
    void transmit(http::Request request, const pagekit::ContextGuard &context, Done done, bool useLoading);
    void requestEnded();
    /// Hides the loading overlay for a request made with `login`, unless that login has ended:
    /// the overlay may be the next login's by then.
    void dismissLoadingOf(const UserSession &login) const;

    Lifetime m_lifetime;
    http::Client *m_client = nullptr;
    std::shared_ptr<HttpAppInterceptor> m_app;
    int m_running = 0;
};

} // namespace app
