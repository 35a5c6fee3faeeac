#include "utils/http_util.h"

#include "connectivity/client/connectivity.h"
#include "env/env.h"
#include "http/call.h"
#include "http/redaction.h"
#include "pagekit/container.h"
#include "services/user_service.h"
#include "utils/common_util.h"
#include "utils/http_app_interceptor.h"
#include "utils/log_util.h"

#include <QLoggingCategory>

#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(HttpUtilLog, "app.http")

namespace app {

static_assert(HttpUtil::kStatusSuccess == HttpAppInterceptor::kCodeSuccess);
static_assert(HttpUtil::kStatusUpdateSuccess == HttpAppInterceptor::kCodeUpdateSuccess);

namespace {

HttpUtil::Timing &timingStorage()
{
    static HttpUtil::Timing timing;
    return timing;
}

#ifndef NDEBUG
/// How the console shows a request's data and its reply: every text longer than this is cut there
/// and says how long it was, while the line is written (a reply of huge texts would otherwise be
/// converted, formatted and written whole, megabytes on the UI thread for each reply).
constexpr qsizetype kConsoleTextChars = 500;
/// Where the console line of a POST ends, data and reply together (the data gets at most half),
/// also while it is written: a reply of millions of small values has no long text to cut, and its
/// line would otherwise be as long as the reply.
constexpr qsizetype kConsoleLineChars = 4000;

/// The console line of a POST that succeeded: its path, the data sent and the result as the caller
/// gets it, the reply's size said where the line ends before the reply does. A large reply is
/// written from the preview the client made of it with every text already cut (converting the
/// whole result here would cost the UI thread as much as the reply is long); a small one is cut as
/// it is written.
QString postSuccessLine(const QString &path, const QVariant &data, const http::Response &response,
                        const QJsonObject &result)
{
    const QString head = QStringLiteral("post success--url------ ") + path + QStringLiteral(" \n---data------ ")
                         + http::loggedValue(QJsonValue::fromVariant(data),
                                             {.textLimit = kConsoleTextChars, .lineLimit = kConsoleLineChars / 2})
                         + QStringLiteral("  \n---response------ ");
    const qsizetype room = std::max(kConsoleLineChars - head.size(), kConsoleTextChars);
    if (response.preview.isUndefined())
        return head
               + http::loggedReply(
                   result, {}, {},
                   {.textLimit = kConsoleTextChars, .lineLimit = room, .wholeBytes = response.body.size()});
    return head
           + http::loggedReply(HttpAppInterceptor::resultOf(response.preview).value_or(QJsonObject()), {}, {},
                               {.lineLimit = room, .wholeBytes = response.body.size()});
}
#endif

QString describe(const http::Error &error)
{
    return QString::fromLatin1(http::errorKindName(error.kind)) + QStringLiteral(": ")
           + http::redactText(error.message);
}

} // namespace

HttpUtil::HttpUtil(Lifetime lifetime)
    : m_lifetime(lifetime)
{
    const Timing timing = timingStorage();
    http::ClientOptions options;
    options.baseUrl = QUrl(apiBaseUrl());
    if (!options.baseUrl.isValid() || options.baseUrl.host().isEmpty())
        qCWarning(HttpUtilLog) << "no API base URL set";
    options.headers = http::Headers{
        {"app_name", kAppName}, {"version", HttpAppInterceptor::kDefaultVersion}, {"platform", kPlatform}};
    options.connectTimeout = timing.connectTimeout;
    options.receiveTimeout = timing.receiveTimeout;
#ifndef NDEBUG
    options.previewTextLimit = kConsoleTextChars;
#endif
    m_client = new http::Client(std::move(options), this);

    auto userService = pagekit::Container::instance().find<UserService>();
    m_app = std::make_shared<HttpAppInterceptor>(userService.get());
    m_client->addInterceptor(m_app);
    http::RetryPolicy policy;
    policy.maxRetries = kMaxRetries;
    policy.delay = timing.retryDelay;
    m_client->addInterceptor(std::make_shared<http::RetryInterceptor>(m_client, policy));
}

HttpUtil *HttpUtil::create()
{
    return new HttpUtil(Lifetime::OneRequest);
}

HttpUtil &HttpUtil::getInstance()
{
    static HttpUtil *instance = new HttpUtil(Lifetime::Process);
    return *instance;
}

void HttpUtil::setTimingForTesting(const Timing &timing)
{
    timingStorage() = timing;
}

HttpUtil::Timing HttpUtil::timing()
{
    return timingStorage();
}

void HttpUtil::get(const QString &path, const QVariantMap &data, QObject *context, Done done, bool useLoading)
{
    m_client->headers().set("Content-Type", http::contentType::kForm);
    http::Request request = m_client->makeRequest(http::Method::get, path);
    request.query = data;
    send(std::move(request), context, std::move(done), useLoading);
}

void HttpUtil::post(const QString &path, const QVariant &data, QObject *context, Done done, const PostOptions &options)
{
    http::Request request = m_client->makeRequest(http::Method::post, path);
    request.body = data;
    request.headers.set("Content-Type", options.contentType);
    send(std::move(request), context, std::move(done), options.useLoading);
}

void HttpUtil::send(http::Request request, QObject *context, Done done, bool useLoading)
{
    ++m_running;
    if (useLoading)
        CommonUtil::showLoading();
    // The request belongs to the login that is live now, however long it waits for the network.
    const UserSession login = m_app->loginToSend(request);
    HttpAppInterceptor::keepLogin(request, login);
    const pagekit::ContextGuard guard(context);
    plugins::Connectivity::check(this, [this, request = std::move(request), guard, done = std::move(done), useLoading,
                                        login](plugins::ConnectivityKind kind) {
        if (guard.isDestroyed()) {
            // The caller is gone: nothing to deliver, and no overlay of ours may stay behind.
            if (useLoading)
                dismissLoadingOf(login);
            requestEnded();
            return;
        }
        if (!plugins::Connectivity::isConnected(kind)) {
            qCInfo(HttpUtilLog) << "no connectivity; not sending" << request.path;
            dismissLoadingOf(login);
            if (m_app->hasEnded(login))
                qCInfo(HttpUtilLog) << "its login has ended; not shown";
            else
                CommonUtil::showToast(QStringLiteral("网络故障,请检查手机网络状况"));
            if (done && (!guard.isBound() || guard.isLive()))
                done(std::nullopt);
            requestEnded();
            return;
        }
        transmit(request, guard, done, useLoading);
    });
}

void HttpUtil::transmit(http::Request request, const pagekit::ContextGuard &context, Done done, bool useLoading)
{
    const UserSession login = HttpAppInterceptor::loginOf(request);
    if (context.isDestroyed()) {
        if (useLoading)
            dismissLoadingOf(login);
        requestEnded();
        return;
    }
    auto delivered = std::make_shared<bool>(false);
    const bool isPost = request.method == http::Method::post;
    const QString path = request.path;
#ifndef NDEBUG
    const QVariant data = isPost ? request.body : QVariant(request.query);
#endif
    // The call ends with its context object; a page that has only closed still gets the client's
    // own part (toasts, overlay, log-out on 1001), and only its continuation is dropped.
    http::Call *call = m_client->send(std::move(request), context.object(), [=, this](const http::Result &result) {
        *delivered = true;
        Reply reply;
        if (result.isOk()) {
            reply = result.response().data.toObject();
#ifndef NDEBUG
            if (isPost)
                qCDebug(HttpUtilLog).noquote() << postSuccessLine(path, data, result.response(), *reply);
#endif
        } else if (m_app->hasEnded(login)) {
            // The login page, or the next login's page, is on screen: this failure is not for it.
            qCWarning(HttpUtilLog).noquote() << (isPost ? "post error---------" : "get error---------") << path
                                             << describe(result.error()) << "(its login has ended; not shown)";
            recordError(result.error());
        } else {
            qCWarning(HttpUtilLog).noquote()
                << (isPost ? "post error---------" : "get error---------") << path << describe(result.error());
            formatError(result.error());
        }
        if (useLoading)
            dismissLoadingOf(login);
        if (done && (!context.isBound() || context.isLive()))
            done(reply);
    });
    connect(call, &QObject::destroyed, this, [this, delivered, useLoading, login] {
        // Dropped (its context went away): the overlay it showed must not stay behind.
        if (!*delivered && useLoading)
            dismissLoadingOf(login);
        requestEnded();
    });
}

void HttpUtil::dismissLoadingOf(const UserSession &login) const
{
    if (m_app->hasEnded(login)) {
        qCDebug(HttpUtilLog) << "a request of a login that has ended leaves the loading overlay as it is";
        return;
    }
    CommonUtil::dismissLoading();
}

void HttpUtil::requestEnded()
{
    --m_running;
    if (m_lifetime == Lifetime::OneRequest && m_running <= 0)
        deleteLater();
}

QString HttpUtil::toastFor(http::ErrorKind kind)
{
    switch (kind) {
    case http::ErrorKind::connectTimeout:
        return QStringLiteral("连接超时");
    case http::ErrorKind::sendTimeout:
        return QStringLiteral("请求超时");
    case http::ErrorKind::receiveTimeout:
        return QStringLiteral("响应超时");
    case http::ErrorKind::badResponse:
        return QStringLiteral("系统出现异常");
    case http::ErrorKind::cancel:
        return QStringLiteral("请求已被取消");
    case http::ErrorKind::connectionRefused:
    case http::ErrorKind::hostNotFound:
    case http::ErrorKind::tlsHandshake:
    case http::ErrorKind::remoteClosed:
    case http::ErrorKind::unreadableReply:
    case http::ErrorKind::other:
        break;
    }
    return QStringLiteral("未知错误");
}

void HttpUtil::formatError(const http::Error &error)
{
    CommonUtil::dismissLoading();
    CommonUtil::showToast(toastFor(error.kind));
    recordError(error);
}

void HttpUtil::recordError(const http::Error &error)
{
    static const QString kType = QStringLiteral("http_error");
    // The failure text may quote a URL: secrets in it are masked before it is kept or uploaded.
    const QString text = http::redactText(error.message);
    switch (error.kind) {
    case http::ErrorKind::badResponse:
        LogUtil::recordLog(kType, {{QStringLiteral("type"), QStringLiteral("ERROR")}, {QStringLiteral("msg"), text}});
        break;
    case http::ErrorKind::connectTimeout:
    case http::ErrorKind::sendTimeout:
    case http::ErrorKind::receiveTimeout:
    case http::ErrorKind::cancel:
        break;
    default:
        LogUtil::recordLog(kType, {{QStringLiteral("type"), QStringLiteral("UNKNOWN")}, {QStringLiteral("msg"), text}});
        break;
    }
}

} // namespace app
