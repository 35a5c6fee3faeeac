#pragma once

// The order action pages over a base page against a fake API server: their confirm dialogs, the
// forms they send and what they close with.
#include "support/order_history_fixture.h"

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

    QObject resultContext;
    QVariant closedWith;
    bool closed = false;
    QPointer<pagekit::Route> pageRoute;
};

} // namespace orderactions
