#pragma once

#include "support/push_links_fixture.h"
#include "support/ui_steps.h"

#include "services/user_service.h"
#include "support/qml_warning_collector.h"
#include "toolkit/binding.h"
#include "toolkit/media_data.h"
#include "utils/ui_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace vehiclemanager {

using namespace pushlinks;

/// A reply envelope {"code": code, "data": data}.
inline FakeHttpReply envelope(const QJsonObject &data, int code = 0)
{
    return FakeHttpReply::json(
        QJsonDocument(QJsonObject{{"code", code}, {"data", data}}).toJson(QJsonDocument::Compact));
}

/// The vehicle manager's pages in the app root, against a fake API server.
class VehicleManagerFixture : public PushLinksFixture
{
protected:
    void SetUp() override
    {
        PushLinksFixture::SetUp();
        app::HttpUtil::setTimingForTesting({kConnectTimeout, 2s, kRetryDelay});
        savedSize = toolkit::MediaData::instance().size();
        warnings = std::make_unique<QmlWarningCollector>();
    }

    void TearDown() override
    {
        if (window)
            window->resize(savedSize.toSize());
        toolkit::MediaData::instance().setSize(savedSize);
        app::UIUtil::resetScreenWidthForTesting();
        PushLinksFixture::TearDown();
        // Nothing the pages' QML printed, their closing included.
        const QStringList printed = warnings->qmlWarnings();
        warnings.reset();
        EXPECT_EQ(printed, QStringList());
    }

    /// Shows the app root with `shopName` as the user's shop (none: no shop name).
    void showRoot(const std::optional<QString> &shopName = QStringLiteral("望京配送站"))
    {
        app::UserModel user;
        user.shopName = shopName;
        userService->setCurrentUser(user);
        auto &binding = toolkit::Binding::ensureInitialized();
        ASSERT_NE(binding.runApp(QUrl(QStringLiteral("qrc:/qt/qml/App/AppRoot.qml"))), nullptr);
        window = binding.window();
        window->resize(375, 812);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        app::UIUtil::resetScreenWidthForTesting();
    }

    /// Replaces the stack with the page made by `make` and waits until it is on screen.
    template <class V>
    V *showPage(const QVariantMap &arguments = {})
    {
        pagekit::Navigator::instance().offAll(pagekit::builder<V>(), arguments,
                                              pagekit::RouteOptions::of(pagekit::Route::Transition::None));
        auto *view = qobject_cast<V *>(pagekit::Navigator::instance().topRoute()->view());
        EXPECT_NE(view, nullptr);
        if (!view)
            return nullptr;
        toolkit::Binding::ensureInitialized().notifyFrameSwapped();
        QQuickItem *item = view->item();
        EXPECT_TRUE(QTest::qWaitFor([&] { return item && item->window() == window && item->isVisible(); }, kWaitMs));
        return view;
    }

    [[nodiscard]] QQuickItem *topItem() const { return pagekit::Navigator::instance().topRoute()->view()->item(); }

    /// The texts of the items named `name` under `in`, in order.
    static QStringList textsOf(QQuickItem *in, const QString &name)
    {
        QStringList out;
        for (QQuickItem *item : findAllItems(in, name)) {
            if (item->isVisible())
                out.append(item->property("text").toString());
        }
        return out;
    }

    QSizeF savedSize;
    QQuickWindow *window = nullptr;
    std::unique_ptr<QmlWarningCollector> warnings;
};

} // namespace vehiclemanager
