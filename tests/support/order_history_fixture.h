#pragma once

#include "support/push_links_fixture.h"
#include "support/ui_steps.h"

#include "pagekit/navigator.h"
#include "services/time_center_service.h"
#include "toolkit/binding.h"
#include "utils/common_util.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace orderhistory {

using namespace pushlinks;

/// A form as a map (the last value of a key wins; the pages never send a key twice).
inline QVariantMap formOf(const FakeHttpRequest &request)
{
    QVariantMap map;
    for (const auto &[key, value] : request.form())
        map.insert(key, value);
    return map;
}

/// {"code": 0, "data": data}.
inline FakeHttpReply ok(const QJsonObject &data)
{
    return FakeHttpReply::json(QJsonDocument(QJsonObject{{"code", 0}, {"data", data}}).toJson(QJsonDocument::Compact));
}

inline FakeHttpReply refused()
{
    return FakeHttpReply::json(R"({"code":500,"msg":"系统繁忙"})");
}

/// `count` orders with ids from `firstId`.
inline QJsonArray orders(int firstId, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const int id = firstId + i;
        list.append(QJsonObject{{"id", id},
                                {"serial", QStringLiteral("H101%1").arg(id, 9, 10, QLatin1Char('0'))},
                                {"title", QStringLiteral("#%1 望京花园 3号楼").arg(i + 1)},
                                {"taskStatus", 3},
                                {"taskType", 1},
                                {"receiverName", QStringLiteral("张三")},
                                {"receiverMobile", "13900000000"},
                                {"community", QStringLiteral("望京花园")}});
    }
    return list;
}

/// The page under the page of a test, so that the page can be left.
class HistoryBasePage : public pagekit::View
{
    Q_OBJECT
};

/// The order history pages in the app root against a fake API server.
class OrderHistoryFixture : public PushLinksFixture
{
protected:
    void SetUp() override
    {
        PushLinksFixture::SetUp();
        // Replies here are held back on purpose; they must not run into the receive time-out. No test
        // here is about connecting, and on a loaded machine a loopback connection can take longer than
        // the short connect time-out of the network tests: a POST re-sent after it would be a second
        // search or load that takes the next test reply.
        app::HttpUtil::setTimingForTesting({3s, 3s, kRetryDelay});
        app::UserModel user;
        user.shopName = QStringLiteral("望京配送站");
        userService->setCurrentUser(user);
        // The order cards' countdowns read the app clock.
        auto clock = std::make_unique<app::TimeCenterService>();
        clock->init();
        pagekit::Container::instance().put<app::TimeCenterService>(std::move(clock),
                                                                   pagekit::Container::Scope::Permanent);
    }

    void TearDown() override
    {
        app::setNotLimited(true);
        PushLinksFixture::TearDown();
    }

    /// Shows the app root and pushes the page of view V with `arguments`; returns its view once
    /// it is on screen and its first frame has run.
    template <class V>
    V *open(const QVariantMap &arguments = {})
    {
        auto &binding = toolkit::Binding::ensureInitialized();
        if (!window) {
            EXPECT_NE(binding.runApp(QUrl(QStringLiteral("qrc:/qt/qml/App/AppRoot.qml"))), nullptr);
            window = binding.window();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
            pagekit::Navigator::instance().to([] { return std::make_unique<HistoryBasePage>(); });
        }
        pagekit::Navigator::instance().to(pagekit::builder<V>(), arguments,
                                          pagekit::RouteOptions::of(pagekit::Route::Transition::None));
        auto *view = qobject_cast<V *>(pagekit::Navigator::instance().topRoute()->view());
        EXPECT_NE(view, nullptr);
        if (!view)
            return nullptr;
        binding.notifyFrameSwapped();
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->item() && view->item()->isVisible(); }, kWaitMs));
        page = view->item();
        return view;
    }

    /// Waits until the loading overlay is gone and late replies have had their time.
    static void settle(int ms = 300)
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
        QTest::qWait(ms);
    }

    [[nodiscard]] QQuickItem *find(const QString &name, QQuickItem *under = nullptr) const
    {
        return findItem(under ? under : page.data(), name);
    }
    [[nodiscard]] QString textOf(const QString &name, QQuickItem *under = nullptr) const
    {
        QQuickItem *item = find(name, under);
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }

    QQuickWindow *window = nullptr;
    /// The page of the last open(); held in a QPointer, as a late reply or a test may close it
    /// while a step waits: a look-up under a closed page finds nothing.
    QPointer<QQuickItem> page;
};

} // namespace orderhistory
