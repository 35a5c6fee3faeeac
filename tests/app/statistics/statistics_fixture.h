#pragma once

#include "support/push_links_fixture.h"

#include "modules/statistics/controllers/statistics_controller.h"
#include "services/socket_io_service.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace statisticstest {

using namespace pushlinks;

/// A full "/shop/order/count" reply body with every counter set from `base` upwards.
inline QByteArray countReply(int base)
{
    QJsonObject data;
    int n = base;
    for (const app::OrderStatusInfo &info : app::orderStatusTable())
        data.insert(info.counterKey, n++);
    return QJsonDocument(QJsonObject{{"code", 0}, {"data", data}}).toJson(QJsonDocument::Compact);
}

/// The statistics tab's services against a fake API server that answers both loads.
class StatisticsFixture : public PushLinksFixture
{
protected:
    void SetUp() override
    {
        PushLinksFixture::SetUp();
        // Replies here are held back on purpose; they must not run into the receive time-out.
        app::HttpUtil::setTimingForTesting({kConnectTimeout, 2s, kRetryDelay});
        sockets = pagekit::Container::instance().find<app::SocketIoService>().get();
        answer(app::StatisticsController::kPeriodHistoryPath, FakeHttpReply::json(kPeriodReply));
        answer(app::StatisticsController::kRealTimeCountPath, FakeHttpReply::json(countReply(1)));
    }

    /// Waits until the loading overlay is gone and a late reply of the other load (the two
    /// share the overlay, and the first to end takes it down) or a re-send has had its time.
    static void waitUntilSettled()
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
        QTest::qWait(400);
    }

    static inline const QByteArray kPeriodReply = R"({"code":0,"data":{"finishedCount":18,
        "deliveredCount":17,"overtimeCount":1,"unfinishCount":5,"canceledCount":2,
        "onTimeRates":[{"type":1,"originName":"美团","rate":"97.5"},{"type":2,"originName":"饿了么","rate":"90"}]}})";

    app::SocketIoService *sockets = nullptr;
};

} // namespace statisticstest
