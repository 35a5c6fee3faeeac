#pragma once

// A tapped push notification in the middle of a page test: the app opens the notified order's
// detail over whatever is shown, as it does while a page waits for a reply.

#include "pagekit/navigator.h"
#include "utils/jpush_util.h"
#include "utils/page_routes.h"

#include <QPointer>
#include <QTest>
#include <QVariantMap>

namespace testsupport {

/// Taps a notification naming `orderIds` (the server must answer "/order/detail" with status 0)
/// and waits until a new order detail is the top route; returns that route, or null when none
/// opened within `waitMs`.
inline QPointer<pagekit::Route> openNotifiedOrder(const QString &orderIds, int waitMs)
{
    auto &navigator = pagekit::Navigator::instance();
    const QPointer<pagekit::Route> before = navigator.topRoute();
    app::JpushUtil::onOpenNotification(
        {{QStringLiteral("extras"), QVariantMap{{QStringLiteral("orderIds"), orderIds}}}});
    const auto opened = [&]() -> pagekit::Route * {
        pagekit::Route *top = navigator.topRoute();
        return top && top != before.data() && top->name() == app::PageRoutes::kOrderDetail ? top : nullptr;
    };
    (void)QTest::qWaitFor([&] { return opened() != nullptr; }, waitMs); // null when it did not open
    return opened();
}

} // namespace testsupport
