// Vehicle transfers and order search against the station simulator: an arriving vehicle's
// orders recorded as moved to another vehicle, a transfer task given to another operator (its
// reply closing that page, not the notified order's detail opened over it meanwhile), and an
// order found by the number on the clipboard and opened.
#include "e2e_fixture.h"

#include "data/models/board_models.h"
#include "modules/record_transfer/views/record_transfer_view.h"
#include "modules/search_page/views/search_page_view.h"
#include "modules/transfer_task_modify/views/transfer_task_modify_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

using e2e::AppE2E;
using e2e::requestsOf;
using pagekit::Navigator;

namespace {

class TransfersSearchE2E : public AppE2E
{
protected:
    /// Taps the confirm dialog's button `name`.
    void tapDialogButton(const char *name) const
    {
        auto &navigator = Navigator::instance();
        ASSERT_TRUE(QTest::qWaitFor([&] { return navigator.isDialogOpen(); }, kWaitMs));
        tap(e2e::pageChild(navigator.topRoute()->view()->item(), QString::fromLatin1(name)));
    }
};

} // namespace

TEST_F(TransfersSearchE2E, RecordATransferChangeAnOperatorAndFindAnOrder)
{
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    auto &navigator = Navigator::instance();

    // A vehicle at the station without a transfer task, and the orders it carries.
    QJsonArray orders = sim->control(QStringLiteral("orders"), {{"shopId", 101}}).toArray();
    qint64 from = 0;
    QList<qint64> carried;
    for (const QJsonValue &value : orders) {
        const QJsonObject order = value.toObject();
        const int state = order.value("taskStatus").toInt();
        if (state < 10 || state > 14 || order.value("vehicleId").isNull())
            continue;
        const qint64 vehicle = order.value("vehicleId").toInteger();
        if (vehicle == 302 || vehicle == 303)
            continue; // those carry transfer tasks
        if (from == 0)
            from = vehicle;
        if (vehicle == from)
            carried.append(order.value("id").toInteger());
    }
    ASSERT_NE(from, 0);
    ASSERT_FALSE(carried.isEmpty());

    navigator.to(pagekit::builder<app::RecordTransferView>(), {{"currentVehicleId", from}});
    ASSERT_TRUE(waitForRoute(QStringLiteral("/RecordTransferView")));
    const auto record = topController<app::RecordTransferView>();
    ASSERT_TRUE(record.stillThere());
    ASSERT_TRUE(waitUntil(
        record, [&] { return !record->vehicles().isEmpty(); }, kWaitMs));
    for (const app::VehicleModel &vehicle : record->vehicles())
        EXPECT_NE(vehicle.id, from);
    QTest::qWait(300);
    tap(pageItem("vehicleRow0"));
    ASSERT_TRUE(record.stillThere());
    const qint64 to = record->picked().id.value_or(0);
    shot(QStringLiteral("30-record-transfer"));
    tap(pageItem("confirmButton"));
    tapDialogButton("confirmButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator.currentRoute() != "/RecordTransferView"; }, kWaitMs));
    orders = sim->control(QStringLiteral("orders"), {{"shopId", 101}}).toArray();
    for (const QJsonValue &value : orders) {
        const QJsonObject order = value.toObject();
        if (carried.contains(order.value("id").toInteger())) {
            EXPECT_EQ(order.value("vehicleId").toInteger(), to) << order.value("id").toInteger();
        }
    }

    // Vehicle 302's transfer task goes to 吴管家.
    app::TransferTask task;
    task.id = 701;
    task.fromVehicleId = 302;
    task.toVehicleId = 307;
    task.operationId = 22001;
    navigator.to(pagekit::builder<app::TransferTaskModifyView>(), {{"transferTask", QVariant::fromValue(task)}});
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TransferTaskModifyView")));
    const auto modify = topController<app::TransferTaskModifyView>();
    ASSERT_TRUE(modify.stillThere());
    ASSERT_TRUE(waitUntil(
        modify, [&] { return modify->butlerList().size() > 1; }, kWaitMs));
    QTest::qWait(300);
    ASSERT_TRUE(modify.stillThere());
    int wu = -1;
    for (int i = 0; i < modify->butlerList().size(); ++i) {
        if (modify->butlerList().at(i).name == QStringLiteral("吴管家"))
            wu = i;
    }
    ASSERT_GE(wu, 0);
    // The page and its controller are gone once the reply closed it: keep what is checked after.
    const qint64 wuId = modify->butlerList().at(wu).id.value_or(0);
    tap(pageItem(QStringLiteral("operatorRow%1").arg(wu).toLatin1().constData()));
    shot(QStringLiteral("31-transfer-task-operator"));
    // A notification tapped while the change is on its way opens an order's detail over the
    // page; the reply then closes the transfer page itself, not the detail on top.
    const QString manualPath = QStringLiteral("/shop/transfer_task/manual");
    ASSERT_FALSE(
        sim->control(QStringLiteral("delay"), {{"path", manualPath}, {"ms", 2500}, {"times", 1}}).isUndefined());
    const QPointer<pagekit::Route> modifyRoute = navigator.topRoute();
    tap(pageItem("confirmButton"));
    tapDialogButton("confirmButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(sim, manualPath).size() == 1; }, kWaitMs));
    sim->control(QStringLiteral("push"), {{"kind", "open"}, {"orderIds", "900004"}});
    ASSERT_TRUE(waitForRoute(QStringLiteral("/OrderDetailView")));
    const QPointer<pagekit::Route> notified = navigator.topRoute();
    EXPECT_TRUE(navigator.routes().contains(modifyRoute.data())) << "the reply came before the notification";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !navigator.routes().contains(modifyRoute.data()); }, kWaitMs));
    EXPECT_EQ(navigator.topRoute(), notified.data());
    EXPECT_EQ(navigator.previousRoute(), QStringLiteral("/MainTabView"));
    QTest::qWait(400);
    shot(QStringLiteral("31b-notified-detail-stays"));
    navigator.back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    const QJsonArray manual = requestsOf(sim, manualPath);
    ASSERT_EQ(manual.size(), 1);
    const QJsonObject sent = manual.at(0).toObject().value("params").toObject();
    EXPECT_EQ(sent.value("from").toString(), "302");
    EXPECT_EQ(sent.value("to").toString(), "307");
    EXPECT_EQ(sent.value("operator").toString(), QString::number(wuId));

    // The serial of a carried order on the clipboard: the search page offers it, finds it and
    // opens its detail.
    QString serial;
    for (const QJsonValue &value : orders) {
        if (value.toObject().value("id").toInteger() == carried.first())
            serial = value.toObject().value("serial").toString();
    }
    ASSERT_FALSE(serial.isEmpty());
    QGuiApplication::clipboard()->setText(serial);
    navigator.to(pagekit::builder<app::SearchPageView>());
    ASSERT_TRUE(waitForRoute(QStringLiteral("/SearchPageView")));
    const auto search = topController<app::SearchPageView>();
    ASSERT_TRUE(search.stillThere());
    ASSERT_TRUE(waitUntil(
        search, [&] { return search->searchText() == serial; }, kWaitMs));
    QTest::keyClick(window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil(
        search, [&] { return !search->results().isEmpty(); }, kWaitMs));
    EXPECT_EQ(search->results().at(0).serial, serial);
    QTest::qWait(300);
    shot(QStringLiteral("32-search"));
    QQuickItem *card = pageItem("resultCard0");
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(window(), Qt::LeftButton, {}, card->mapToScene(QPointF(40, 24)).toPoint());
    ASSERT_TRUE(waitForRoute(QStringLiteral("/OrderDetailView")));
    EXPECT_EQ(navigator.topRoute()->arguments().value("taskModel").value<app::TaskModel>().serial, serial);
    QGuiApplication::clipboard()->clear();
}
