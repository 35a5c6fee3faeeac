/*
 * Ties each HTTP request to the login it was made with, and uses that tie to decide what is sent,
 * shown or ended. Outgoing requests are stopped if their kept login has ended; otherwise their
 * headers are rebuilt from the user service's current state. Replies are flattened by resultOf,
 * their code is acted on by reactToCode, and only then does the caller's handler run. The kept
 * login in the request's extra values answers "has it ended", while the headers of the attempt
 * answer "is it the live one". The log-out callback is shared by all instances.
 */
#include "utils/http_app_interceptor.h"

#include "env/env.h"
#include "http/retry_interceptor.h"
#include "services/user_service.h"
#include "utils/common_util.h"
#include "utils/push_registration_id.h"

#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(HttpAppInterceptorLog, "app.http.interceptor")

namespace app {

namespace {

const QString kStatusKey = QStringLiteral("status");
const QString kCodeKey = QStringLiteral("code");
const QString kMsgKey = QStringLiteral("msg");
const QString kDataKey = QStringLiteral("data");

/// The app's log-out sequence, once it has handed itself in.
HttpAppInterceptor::Logout &logoutStorage()
{
    // A function-local static is constructed on first use, so a log-out registered while libraries
    // are still loading finds it ready, whatever the order of initialisation.
    static HttpAppInterceptor::Logout logout;
    return logout;
}

} // namespace

HttpAppInterceptor::HttpAppInterceptor(UserService *userService)
    : m_userService(userService)
{
}

bool HttpAppInterceptor::isSilentCode(int code)
{
    return code == kCodeSuccess || code == kCodeUpdateSuccess || code == kCodeCallerDecides;
}

bool HttpAppInterceptor::isApiHost(const QUrl &url)
{
    const QUrl api(apiBaseUrl());
    // Without this check, a missing base URL would match another URL without a host, as two empty
    // hosts compare equal.
    if (!api.isValid() || api.host().isEmpty())
        return false;
    const auto defaultPort = [](const QUrl &u) {
        return u.port(u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    };
    return url.scheme().compare(api.scheme(), Qt::CaseInsensitive) == 0
           && url.host().compare(api.host(), Qt::CaseInsensitive) == 0 && defaultPort(url) == defaultPort(api);
}

std::optional<QJsonObject> HttpAppInterceptor::resultOf(const QJsonValue &body)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonObject envelope = body.toObject();
    // A null or absent "data" leaves the result empty but valid; an array or a plain value makes
    // the whole reply unreadable.
    const QJsonValue data = envelope.value(kDataKey);
    QJsonObject result;
    if (data.isObject())
        result = data.toObject();
    else if (!data.isNull() && !data.isUndefined())
        return std::nullopt;
    const QJsonValue code = envelope.value(kCodeKey);
    // Inserted last, so the envelope's code replaces a "status" inside "data":
    // {"code":0,"data":{"status":5,"n":2}} becomes {"n":2,"status":0}. A code sent as text, such
    // as "0", is no number and gives -1, which is not silent.
    result.insert(kStatusKey, code.isDouble() ? int(code.toInteger()) : kNoCode);
    return result;
}

void HttpAppInterceptor::reactToCode(int code, const QJsonValue &msg, bool ofLiveSession)
{
    // Must come before the toast: several requests of one login may each come back with 1001, and
    // only the first may be seen.
    if (code == kCodeLoginExpired && !ofLiveSession) {
        qCInfo(HttpAppInterceptorLog) << "login expired for a login that has ended already; nothing to do";
        return;
    }
    if (!isSilentCode(code)) {
        // An empty "msg" shows nothing: the toast ignores empty texts.
        CommonUtil::showToast(msg.isNull() || msg.isUndefined() ? QStringLiteral("服务器错误")
                                                                : msg.toVariant().toString());
    }
    if (code == kCodeLoginExpired) {
        qCInfo(HttpAppInterceptorLog) << "login expired; logging out";
        if (const Logout &logout = logoutStorage())
            logout(QStringLiteral("登录已过期"));
    }
}

void HttpAppInterceptor::setLogout(Logout logout)
{
    logoutStorage() = std::move(logout);
}

UserSession HttpAppInterceptor::loginToSend(const http::Request &request) const
{
    // Identity headers go only to our own API host: a whole URL on another host (the update
    // check) never carries the session.
    if (!m_userService || !isApiHost(request.url()))
        return {};
    return m_userService->liveSession();
}

void HttpAppInterceptor::keepLogin(http::Request &request, const UserSession &login)
{
    // Tests for the key, not for a non-empty value: an empty login is a kept one too, so a request
    // first made without a login is not claimed by a later one.
    if (request.extra.contains(QLatin1String(kLoginUidKey)))
        return;
    request.extra.insert(QLatin1String(kLoginUidKey), login.uid);
    request.extra.insert(QLatin1String(kLoginTokenKey), login.token);
}

UserSession HttpAppInterceptor::loginOf(const http::Request &request)
{
    return {request.extra.value(QLatin1String(kLoginUidKey)).toByteArray(),
            request.extra.value(QLatin1String(kLoginTokenKey)).toByteArray()};
}

bool HttpAppInterceptor::hasEnded(const UserSession &login) const
{
    return m_userService && m_userService->hasEnded(login);
}

void HttpAppInterceptor::onRequest(http::Request request, const http::RequestHandler &handler)
{
    // Checked before the headers are touched, because loginToSend below asks who is logged in now,
    // not who made the request.
    if (isOfEndedLogin(request)) {
        // The identity below would be the next login's, or none: the request is not sent under
        // it. A re-send that stops here leaves its caller the failure that started it.
        qCInfo(HttpAppInterceptorLog).noquote()
            << "not sending" << request.path << "(attempt" << http::RetryPolicy::retriesOf(request) + 1
            << "): the login it was made with has ended";
        handler.reject(
            http::Error::make(http::ErrorKind::cancel, QStringLiteral("Its login has ended"), request, true));
        return;
    }
    // A re-send brings along the headers of its previous attempt, so each value below is either
    // set afresh or removed; none may linger.
    http::Headers headers = request.headers;
    const UserSession login = loginToSend(request);
    if (login.isNone()) {
        headers.remove("uid");
        headers.remove("token");
    } else {
        headers.set("uid", login.uid);
        headers.set("token", login.token);
    }
    // The first attempt's login stays the request's login through its re-sends.
    keepLogin(request, login);
    if (m_userService) {
        const QString device = m_userService->deviceModel();
        if (device.isEmpty())
            headers.remove("device");
        else
            headers.set("device", device.toUtf8());
        // Before the package information is known the constant version stays.
        if (!m_userService->appVersion().isEmpty())
            headers.set("version", (m_userService->appVersion() + u'.' + m_userService->appBuildNumber()).toUtf8());
    } else {
        headers.remove("device");
    }
    // Read on each attempt, so an id that becomes known between two attempts goes out with the
    // second.
    const QString rid = pushRegistrationId();
    if (rid.isEmpty())
        headers.remove("rid");
    else
        headers.set("rid", rid.toUtf8());
    request.headers = headers;
    handler.next(std::move(request));
}

void HttpAppInterceptor::onResponse(http::Response response, const http::ResponseHandler &handler)
{
    std::optional<QJsonObject> result = resultOf(response.data);
    if (!result) {
        handler.reject(http::Error::make(http::ErrorKind::unreadableReply, QStringLiteral("Reply is not an envelope"),
                                         response.request));
        return;
    }
    const int code = result->value(kStatusKey).toInt();
    const QJsonValue msg = response.data.toObject().value(kMsgKey);
    // 1001 is kept out of this branch because reactToCode has its own rule for it, based on the
    // headers sent. For example, code 500 of an ended login is only logged here, while 500 of a
    // login still live is shown.
    if (code != kCodeLoginExpired && !isSilentCode(code) && isOfEndedLogin(response.request)) {
        // The login page (or the next login) is on screen: the message is not for it.
        qCInfo(HttpAppInterceptorLog).noquote()
            << "code" << code << "for" << response.request.path
            << "of a login that has ended; not shown:" << CommonUtil::oneLine(msg.toVariant().toString());
    } else {
        // The last argument matters for 1001 alone; other codes pass true without asking the user
        // service.
        reactToCode(code, msg, code != kCodeLoginExpired || isOfLiveSession(response.request));
    }
    // Replaces the envelope, so "msg" has to be read before this. The log-out callback has already
    // been called when the caller receives "status" 1001.
    response.data = *std::move(result);
    handler.next(std::move(response));
}

bool HttpAppInterceptor::isOfLiveSession(const http::Request &request) const
{
    if (!m_userService)
        return true;
    // The headers are compared rather than the kept login, since a request kept as having no login
    // can still go out under one that began before a later attempt.
    return m_userService->isLive({request.headers.value("uid"), request.headers.value("token")});
}

void HttpAppInterceptor::onError(http::Error error, const http::ErrorHandler &handler)
{
    // A request of an ended login leaves the overlay to whoever shows it now.
    if (!isOfEndedLogin(error.request))
        CommonUtil::dismissLoading();
    handler.next(std::move(error));
}

} // namespace app
