#pragma once

#include "support/push_links_fixture.h"

#include "pagekit/route.h"
#include "widgets/confirm_dialog.h"

namespace settingstest {

using namespace pushlinks;

/// The settings pages' services against a fake API server, with the URL launcher recording.
class SettingsFixture : public PushLinksFixture
{
protected:
    /// Logs in a user of `userType` with a shop name (none when empty) and the restriction flag.
    void logInAs(qint64 userType, const QString &shopName = {}, bool limited = false,
                 const QString &mobile = QStringLiteral("13800000001"))
    {
        app::UserModel user;
        user.id = 10001;
        user.token = QStringLiteral("t-10001");
        user.userType = userType;
        user.mobile = mobile;
        if (!shopName.isEmpty()) {
            user.shopName = shopName;
            user.shopId = 101;
        }
        user.isLimited = limited;
        userService->setCurrentUser(user);
        app::setNotLimited(!limited);
    }

    /// Runs the post-frame callbacks (onReady of new controllers), as a presented frame does.
    static void frame() { toolkit::Binding::ensureInitialized().notifyFrameSwapped(); }

    /// The confirm dialog on top of the stack, or null.
    static app::ConfirmDialogState *topDialog()
    {
        const pagekit::Route *route = pagekit::Navigator::instance().topRoute();
        auto *view = route ? qobject_cast<app::ConfirmDialogView *>(route->view()) : nullptr;
        return view ? view->state() : nullptr;
    }

    static QStringList routeNames()
    {
        QStringList names;
        for (const pagekit::Route *route : pagekit::Navigator::instance().routes())
            names.append(route->name());
        return names;
    }
};

} // namespace settingstest
