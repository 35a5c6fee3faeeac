#pragma once

#include "support/push_links_fixture.h"

#include "data/models/order_status.h"
#include "modules/real_time_orders/controllers/real_time_orders_controller.h"
#include "modules/real_time_orders/views/real_time_orders_view.h"
#include "widgets/confirm_dialog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace boardtest {

using namespace pushlinks;
using app::OrderStatus;
using app::RealTimeOrdersController;

/// The form fields of a request as a map.
inline QVariantMap formOf(const FakeHttpRequest &request)
{
    QVariantMap fields;
    for (const auto &[key, value] : request.form())
        fields.insert(key, value);
    return fields;
}

/// An order of state `code` as the server lists it: id code × 1000 + n (n from 0), title
/// "S<code>-<n>".
inline QJsonObject orderJson(int code, int n, const QString &vehicleName = {}, const QString &tag = {})
{
    QJsonObject order{{"id", code * 1000 + n + (code < 0 ? 100000 : 0)},
                      {"title", QStringLiteral("S%1-%2%3").arg(code).arg(n).arg(tag)},
                      {"taskStatus", code},
                      {"taskType", 1}};
    if (!vehicleName.isEmpty())
        order.insert("vehicleName", vehicleName);
    return order;
}

inline QByteArray envelope(const QJsonObject &data, int code = 0)
{
    return QJsonDocument(QJsonObject{{"code", code}, {"msg", code ? "不行" : ""}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

/// The board against a fake "/shop/order/list_info" that lists `perPage` orders of the asked
/// state on every page (numbered on from the page's first), with a per-state delay and reply
/// override.
class BoardFixture : public PushLinksFixture
{
protected:
    void SetUp() override
    {
        PushLinksFixture::SetUp();
        app::HttpUtil::setTimingForTesting({kConnectTimeout, 3s, kRetryDelay});
        server.route(RealTimeOrdersController::kListPath, [this](const FakeHttpRequest &request) {
            const QVariantMap form = formOf(request);
            const int code = form.value("status").toInt();
            const int pageNo = form.value("pageNo").toInt();
            FakeHttpReply reply = FakeHttpReply::json(overrides.contains(code) ? overrides.value(code)
                                                                               : envelope(listData(code, pageNo)));
            return reply.delayed(delays.value(code, 0ms));
        });
    }

    /// What a page of state `code` holds.
    virtual QJsonObject listData(int code, int pageNo)
    {
        QJsonArray orders;
        for (int i = 0; i < perPage; ++i)
            orders.append(orderJson(code, pageNo * 10 + i, {}, tag));
        return QJsonObject{{"orders", orders}};
    }

    /// Opens the board as the statistics tab does and waits for its first load.
    RealTimeOrdersController *open(OrderStatus status, const QString &title = QStringLiteral("T"))
    {
        pagekit::Navigator::instance().to(pagekit::builder<app::RealTimeOrdersView>(),
                                          {{"status", QVariant::fromValue(status)}, {"title", title}});
        board = pagekit::Container::instance().find<RealTimeOrdersController>();
        EXPECT_NE(board, nullptr);
        watch();
        waitIdle(1);
        return board.get();
    }

    /// Counts the loads the board has finished handling from now on.
    void watch()
    {
        finishedLoads = 0;
        QObject::connect(board->loads(), &app::ListLoads::ended, board.get(), [this] { ++finishedLoads; });
    }

    /// Waits until `expectedLoads` loads of this board have been handled (any number: until
    /// none is loading).
    void waitIdle(int expectedLoads = -1)
    {
        if (expectedLoads >= 0) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return finishedLoads >= expectedLoads; }, kWaitMs));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return board->loadState() != app::LoadState::loading; }, kWaitMs));
        QTest::qWait(50);
    }

    int finishedLoads = 0;

    QList<FakeHttpRequest> listRequests() const { return requestsTo(RealTimeOrdersController::kListPath); }

    QStringList titles(int code) const
    {
        QStringList out;
        for (const app::TaskModel &order : board->ordersOf(code)->orders())
            out.append(order.title.value_or("<none>"));
        return out;
    }

    template <class V>
    static V *top()
    {
        auto *route = pagekit::Navigator::instance().topRoute();
        return route ? qobject_cast<V *>(route->view()) : nullptr;
    }

    int perPage = 10;
    /// Appended to the titles of the orders of the requests that arrive from now on.
    QString tag;
    QHash<int, std::chrono::milliseconds> delays;
    QHash<int, QByteArray> overrides;
    std::shared_ptr<RealTimeOrdersController> board;
};

} // namespace boardtest
