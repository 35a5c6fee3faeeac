#pragma once

#include "../station_lists/station_lists_fixture.h"

#include "pagekit/navigator.h"
#include "pagekit/route.h"
#include "services/time_center_service.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "toolkit/lifecycle.h"
#include "widgets/common_sheets.h"
#include "widgets/confirm_dialog.h"

#include <QMap>

namespace staffdetail {

using namespace stationlists;

/// Records what the app sends to one map view's channel.
struct MapRecorder
{
    QString channel = QStringLiteral("test/staff_map/%1").arg(reinterpret_cast<quintptr>(this));
    QList<QPair<QString, QVariantMap>> calls;

    MapRecorder()
    {
        toolkit::MethodChannel(channel, toolkit::Binding::ensureInitialized().platformMessenger())
            .setMethodCallHandler([this](const toolkit::MethodCall &call, const toolkit::MethodResultSender &r) {
                calls.append({call.method, call.arguments.toMap()});
                r.success();
            });
    }
    ~MapRecorder()
    {
        toolkit::MethodChannel(channel, toolkit::Binding::ensureInitialized().platformMessenger())
            .setMethodCallHandler({});
    }
    [[nodiscard]] QList<QVariantMap> of(const char *method) const
    {
        QList<QVariantMap> out;
        for (const auto &[m, args] : calls)
            if (m == QLatin1String(method))
                out.append(args);
        return out;
    }
};

/// The staff detail pages against a fake API server, with a driven app clock.
class StaffDetailFixture : public StationListsFixture
{
protected:
    static constexpr qint64 kNow = 1'797'386'400; // epoch seconds

    void SetUp() override
    {
        StationListsFixture::SetUp();
        nowMicros = kNow * 1'000'000;
        toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Resumed);
        auto clock = pagekit::Container::instance().put<app::TimeCenterService>(
            std::make_unique<app::TimeCenterService>());
        clock->setMicrosClock([this] { return nowMicros; });
        clock->init();
        this->clock = clock.get();
        toldSeconds = kNow;
        QObject::connect(this->clock, &app::TimeCenterService::currentSecondsChanged, this->clock,
                         [this](qint64 s) { toldSeconds = s; });
    }

    void TearDown() override
    {
        pagekit::Navigator::instance().reset();
        pagekit::Container::instance().reset();
        QTest::qWait(1);
        StationListsFixture::TearDown();
    }

    /// Moves the clock to `seconds` (+ `extraMs`) and waits until its listeners have heard of a
    /// new second (the clock wakes once a second).
    void setNow(qint64 seconds, qint64 extraMs = 0)
    {
        nowMicros = seconds * 1'000'000 + extraMs * 1000;
        const qint64 target = seconds + extraMs / 1000;
        if (target != toldSeconds)
            EXPECT_TRUE(QTest::qWaitFor([&] { return toldSeconds == target; }, 3000)) << target;
        else
            QTest::qWait(20);
    }

    template <class V>
    static V *top()
    {
        auto *route = pagekit::Navigator::instance().topRoute();
        return route ? qobject_cast<V *>(route->view()) : nullptr;
    }

    /// Taps row `index` of the open common sheet; false when none is open.
    static bool chooseRow(int index)
    {
        auto *sheet = top<app::CommonSheetView>();
        if (!sheet)
            return false;
        sheet->state()->choose(index);
        return true;
    }
    static QStringList sheetRows()
    {
        auto *sheet = top<app::CommonSheetView>();
        return sheet ? sheet->state()->items() : QStringList();
    }
    /// The open confirm dialog (null when none).
    static app::ConfirmDialogState *dialog()
    {
        auto *view = top<app::ConfirmDialogView>();
        return view ? view->state() : nullptr;
    }

    /// The form of the `n`th request to `path` as a map.
    QMap<QString, QString> formOf(const QString &path, int n = 0) const
    {
        QMap<QString, QString> out;
        const QList<FakeHttpRequest> requests = requestsTo(path);
        if (n < requests.size()) {
            for (const auto &[key, value] : requests.at(n).form())
                out.insert(key, value);
        }
        return out;
    }

    /// Waits until `count` requests to `path` have arrived.
    bool waitForRequests(const QString &path, int count)
    {
        return QTest::qWaitFor([&] { return requestsTo(path).size() >= count; }, kWaitMs);
    }

    static FakeHttpReply ok() { return FakeHttpReply::json(R"({"code":0,"data":{}})"); }
    static FakeHttpReply refused() { return FakeHttpReply::json(R"({"code":4009,"msg":"不允许"})"); }

    qint64 nowMicros = 0;
    qint64 toldSeconds = 0;
    app::TimeCenterService *clock = nullptr;
};

} // namespace staffdetail
