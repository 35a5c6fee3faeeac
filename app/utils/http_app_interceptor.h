#pragma once

#include "http/interceptor.h"
#include "services/user_session.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>

#include <functional>
#include <optional>

namespace app {

class UserService;

/// The app's own link of the HTTP chain: adds the identity headers to every request, applies
/// the envelope rules to every reply (toast of "msg", log-out on 1001, the result object with
/// "status") and dismisses the loading overlay on every transport failure. The log-out itself
/// is the app's log-out sequence (flows/logout_flow.cpp), which hands itself in here as the App
/// library loads.
///
/// One expired login is one log-out: a 1001 logs out only when it answers a request of the login
/// that is live now. The first such reply ends that login at once (the sequence empties the
/// current user before anything else), so the other requests of it that are still in flight,
/// and every request of a login the user ended himself, come back 1001 to no toast and no
/// log-out; their callers still receive "status" 1001.
///
/// A request keeps the login it was made with (a UserSession) in its extra values, for all its
/// attempts. Once that login has ended, nothing the request meets concerns the screen any more:
/// the login page (or the next login's pages) is there. It is not sent again: a re-send would go
/// out as whoever is logged in by then (or as nobody), so the failure it had is its end. Its
/// failures show no toast, neither the server's "msg" nor a transport failure's text (they are
/// still logged), and it leaves the loading overlay alone: the overlay is one flag that may
/// belong to the next login's request by then, and the log-out has hidden it already. A request
/// made without a login (the login page's own) is no ended login's: it is re-sent, and its
/// failures show, as always.
class HttpAppInterceptor : public http::Interceptor
{
public:
    /// The extra values that keep the login a request was made with (a UserSession: the identity
    /// its "uid" and "token" headers carried; an empty one when it went without a login, before
    /// login or to another host than the API's).
    static constexpr char kLoginUidKey[] = "loginUid";
    static constexpr char kLoginTokenKey[] = "loginToken";

    static constexpr int kCodeSuccess = 0;
    static constexpr int kCodeUpdateSuccess = 200;
    static constexpr int kCodeCallerDecides = 30002;
    static constexpr int kCodeLoginExpired = 1001;
    /// "status" of a reply whose envelope has no "code".
    static constexpr int kNoCode = -1;
    static constexpr char kDefaultVersion[] = "1.0.0";

    /// `userService` may be null (before start-up has registered it): no identity is sent then.
    explicit HttpAppInterceptor(UserService *userService);

    void onRequest(http::Request request, const http::RequestHandler &handler) override;
    void onResponse(http::Response response, const http::ResponseHandler &handler) override;
    void onError(http::Error error, const http::ErrorHandler &handler) override;

    /// What a caller receives for an envelope: every entry of "data", then "status" set to
    /// "code" (kNoCode when absent or null). Nothing when `body` is not an object or its "data"
    /// is neither an object nor null.
    [[nodiscard]] static std::optional<QJsonObject> resultOf(const QJsonValue &body);
    /// Codes whose "msg" is not shown: 0, 200 and 30002.
    [[nodiscard]] static bool isSilentCode(int code);
    /// Whether `url` goes to the current API host (scheme, host and port of apiBaseUrl).
    [[nodiscard]] static bool isApiHost(const QUrl &url);

    /// What an expired login (kCodeLoginExpired) leads to after its toast: `logout` is called
    /// with the text to show ("登录已过期"). Without one only the toast appears.
    using Logout = std::function<void(const QString &toastText)>;
    static void setLogout(Logout logout);

    /// The identity `request` goes out with when it is sent now: the current user's id and
    /// token when someone is logged in and it goes to the API host, none otherwise.
    [[nodiscard]] UserSession loginToSend(const http::Request &request) const;
    /// Keeps `login` in `request` as the login it was made with, unless it has one already.
    static void keepLogin(http::Request &request, const UserSession &login);
    /// The login `request` was made with; none when it was made without one (or has no mark).
    [[nodiscard]] static UserSession loginOf(const http::Request &request);
    /// Whether `login` was a login and has ended since (UserService::hasEnded). Without a user
    /// service nothing has ended.
    [[nodiscard]] bool hasEnded(const UserSession &login) const;
    /// Whether `request` was made with a login that has ended since.
    [[nodiscard]] bool isOfEndedLogin(const http::Request &request) const { return hasEnded(loginOf(request)); }

private:
    /// Shows the server's message of a code that is not silent and logs out on an expired login.
    /// An expired login of a request whose login has ended already (`ofLiveSession` false) shows
    /// nothing and logs nobody out.
    static void reactToCode(int code, const QJsonValue &msg, bool ofLiveSession);
    /// Whether `request` went out with the identity of the login that is live now (by the headers
    /// of this attempt: the server judged those). Without a user service there is no login to
    /// tell apart: every request counts as the live one's.
    [[nodiscard]] bool isOfLiveSession(const http::Request &request) const;

    QPointer<UserService> m_userService;
};

} // namespace app
