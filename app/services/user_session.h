#pragma once

#include <QByteArray>

namespace app {

/// One login as the server knows it: the user id (decimal text) and the token, as a request
/// carries them in its "uid" and "token" headers. The user service gives the live one
/// (UserService::liveSession) and tells whether one has ended since (UserService::hasEnded);
/// a request keeps the one it was made with, and a log-out button the one it ends.
struct UserSession
{
    QByteArray uid;
    QByteArray token;

    /// No login: before login, or a request to another host than the API's.
    [[nodiscard]] bool isNone() const { return uid.isEmpty() || token.isEmpty(); }
    friend bool operator==(const UserSession &, const UserSession &) = default;
};

} // namespace app
