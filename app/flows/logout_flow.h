#pragma once

#include "services/user_session.h"

#include <QString>

namespace app {

/// The one log-out sequence of the app, used when the server reports an expired login and by
/// the log-out buttons (which post "/user/logout" themselves first).
class LogoutFlow
{
public:
    /// Forgets the stored login (UserService::clearLoginStorage); when that has finished, closes
    /// the live-counter connection, hides the loading overlay, replaces the whole page stack with the login page
    /// without a transition and shows `toastText`.
    static void logout(const QString &toastText);

    /// Where the toast comes in the sequence.
    enum class ToastAt { AfterLoginPage, BeforeLoginPage };
    /// The same sequence with the toast at `at` (account deletion tells the user before it
    /// leaves for the login page).
    static void logout(const QString &toastText, ToastAt at);

    /// The login that is live now (none when nobody is logged in): what a log-out button takes
    /// as the login it ends when it asks the server to end it.
    [[nodiscard]] static UserSession liveSession();
    /// The sequence for a login the user ended himself, once the server agreed: nothing when
    /// `session` is no longer the live login, because an expired-login reply that came meanwhile
    /// has logged out already (one log-out, one login page).
    static void logoutOf(const UserSession &session, const QString &toastText, ToastAt at = ToastAt::AfterLoginPage);
};

} // namespace app
