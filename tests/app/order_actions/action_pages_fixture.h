#pragma once

// The order action pages over a base page against a fake API server: their confirm dialogs, the
// forms they send and what they close with.
#include "support/notified_order.h"
#include "support/order_history_fixture.h"

#include <functional>

namespace orderactions {

using namespace orderhistory;

class ActionPagesFixture : public OrderHistoryFixture
{
protected:
    [[nodiscard]] static pagekit::Route *top() { return pagekit::Navigator::instance().topRoute(); }

    /// The dialog on top, or null.
    [[nodiscard]] static QQuickItem *dialog()
    {
        auto &navigator = pagekit::Navigator::instance();
        return navigator.isDialogOpen() ? top()->view()->item() : nullptr;
    }
    void tapDialog(const char *button)
    {
        QQuickItem *box = dialog();
        ASSERT_NE(box, nullptr);
        tap(findItem(box, QString::fromLatin1(button)));
        QTest::qWait(100);
    }

    [[nodiscard]] QList<QVariantMap> formsTo(const QString &path) const
    {
        QList<QVariantMap> forms;
        for (const FakeHttpRequest &request : requestsTo(path))
            forms.append(formOf(request));
        return forms;
    }

    /// Pushes `V` over the base page and records what it closes with.
    template <class V>
    V *openAndWatch(const QVariantMap &arguments)
    {
        closed = false;
        closedWith = {};
        V *view = open<V>(arguments);
        if (view) {
            pageRoute = top();
            top()->result().then(&resultContext, [this](const QVariant &value) {
                closedWith = value;
                closed = true;
            });
        }
        return view;
    }

    /// Holds the reply of `path` back, runs `send` (the page sends its request), and while the
    /// request is in flight a tapped notification opens an order's detail over everything; then
    /// the reply arrives. Returns the detail's route (null when it did not open).
    QPointer<pagekit::Route> notifyWhileInFlight(const QString &path, const std::function<void()> &send)
    {
        answer(QStringLiteral("/order/detail"), ok({{"id", 900004}, {"serial", "WJ20261216004"}}));
        answer(path, ok({}).delayed(std::chrono::milliseconds(600)));
        server.clearRequests();
        send();
        EXPECT_TRUE(QTest::qWaitFor([&] { return requestsTo(path).size() == 1; }, kWaitMs));
        QPointer<pagekit::Route> detail = testsupport::openNotifiedOrder(QStringLiteral("900004"), kWaitMs);
        EXPECT_FALSE(closed) << "the reply has not arrived yet";
        // The reply, or long enough for it to have closed the wrong page.
        (void)QTest::qWaitFor([&] { return closed; }, kWaitMs);
        settle();
        return detail;
    }

    /// The page closed itself with true, and only itself: `detail` is still on top.
    void expectClosedUnder(const QPointer<pagekit::Route> &detail)
    {
        EXPECT_TRUE(closed);
        EXPECT_EQ(closedWith, QVariant(true));
        EXPECT_FALSE(pagekit::Navigator::instance().routes().contains(pageRoute.data()));
        ASSERT_FALSE(detail.isNull());
        EXPECT_EQ(top(), detail.data());
    }

    QObject resultContext;
    QVariant closedWith;
    bool closed = false;
    QPointer<pagekit::Route> pageRoute;
};

} // namespace orderactions
