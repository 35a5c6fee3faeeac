// The station master's ranking page and order history list against the station simulator: from
// the home's store data into the ranking page, this month, a picked range of days, its
// cancelled orders in the history list, a second page of them, and an order's detail.
#include "e2e_fixture.h"

#include "modules/order_list_page/views/order_list_page_view.h"
#include "modules/ranking_data/views/ranking_data_view.h"
#include "support/figure_shown.h"
#include "widgets/date_picker_view.h"

#include <QJsonArray>
#include <QJsonObject>

using e2e::AppE2E;
using e2e::paramsSentTo;
using pagekit::Navigator;

namespace {

using RankingHistoryE2E = AppE2E;

} // namespace

TEST_F(RankingHistoryE2E, StoreDataRankingsAndTheHistoryOfAPickedRange)
{
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    ASSERT_NE(pageItem("rankingLink"), nullptr);
    tap(pageItem("rankingLink"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/RankingDataView")));
    const auto ranking = topController<app::RankingDataView>();
    ASSERT_TRUE(ranking.stillThere());
    // Store data and ranking answer in either order.
    ASSERT_TRUE(waitUntil(
        ranking, [&] { return !ranking->rankingRows().isEmpty() && ranking->finishedCount() > 0; }, kWaitMs));
    // The station's own origins (four this month): each cell of the row shows its rate whole.
    const auto expectEveryRateWhole = [&] {
        ASSERT_TRUE(waitUntil(
            ranking, [&] { return ranking->onTimeRateCells().size() >= 2; }, kWaitMs));
        QTest::qWait(100); // the row's layout
        ASSERT_TRUE(ranking.stillThere());
        QStringList rates;
        for (const QVariant &origin : ranking->onTimeRateCells())
            rates.append(origin.toMap().value("rate").toString());
        ASSERT_NO_FATAL_FAILURE(
            expectEachFigureWhole(itemsLeftToRight(pageItem("originRow"), QStringLiteral("originCell")), rates));
    };
    ASSERT_NO_FATAL_FAILURE(expectEveryRateWhole());
    shot(QStringLiteral("20-ranking-today"));

    // This month: its store data and the delivery board of the month.
    sim->control(QStringLiteral("clear-requests"), {});
    tap(pageItem("periodChip1"));
    ASSERT_TRUE(waitUntil(
        ranking, [&] { return paramsSentTo(sim, "/shop/ranking").size() == 1 && !ranking->rankingRows().isEmpty(); },
        kWaitMs));
    EXPECT_EQ(paramsSentTo(sim, "/shop/ranking").at(0).value("period").toString(), "2");
    EXPECT_EQ(paramsSentTo(sim, "/shop/order/history").at(0).value("period").toString(), "2");
    EXPECT_EQ(e2e::textOf(pageItem("panelTitle")), "本月门店数据(单）");
    ASSERT_NO_FATAL_FAILURE(expectEveryRateWhole());
    shot(QStringLiteral("21-ranking-month"));

    // A custom range picked in the range picker: its first selectable day through today.
    tap(pageItem("periodChip3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return e2e::isShown(pageItem("customRangeNotice")); }, kWaitMs));
    QTest::qWait(300);
    tap(pageItem("dateChip"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Navigator::instance().isBottomSheetOpen(); }, kWaitMs));
    const auto picker = topView<app::DatePickerView>();
    ASSERT_TRUE(picker.stillThere());
    ASSERT_TRUE(waitUntil(
        picker, [&] { return picker->state()->scrolledToEnd(); }, kWaitMs));
    QTest::qWait(400); // the sheet's entry
    const QDate today = app::DatePickerView::appNow().date();
    // A day's cell of the sheet; none once the sheet is gone.
    const auto cellOf = [&](QDate day) {
        return picker ? e2e::pageChild(picker->item(),
                                       QStringLiteral("day-%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day()))
                      : nullptr;
    };
    tap(cellOf(today));
    ASSERT_TRUE(picker.stillThere());
    QQuickItem *months = e2e::pageChild(picker->item(), QStringLiteral("monthList"));
    ASSERT_NE(months, nullptr);
    months->setProperty("contentY", months->property("originY").toReal());
    const QDate earliest = today.addDays(-89);
    ASSERT_TRUE(waitUntil(
        picker, [&] { return cellOf(earliest) != nullptr; }, kWaitMs));
    QTest::qWait(200);
    tap(cellOf(earliest));
    ASSERT_TRUE(waitUntil(
        picker, [&] { return !picker->state()->endText().isEmpty(); }, kWaitMs));
    shot(QStringLiteral("22-ranking-range-picker"));
    ASSERT_TRUE(picker.stillThere());
    tap(e2e::pageChild(picker->item(), QStringLiteral("confirmButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Navigator::instance().isBottomSheetOpen(); }, kWaitMs));
    const QString firstDay = earliest.toString("yyyy-MM-dd");
    ASSERT_TRUE(waitUntil(
        ranking,
        [&] {
            const auto sent = paramsSentTo(sim, "/shop/order/history");
            return !sent.isEmpty() && sent.last().value("startTime").toString() == firstDay + " 00:00:00"
                   && sent.last().value("endTime").toString() == today.toString("yyyy-MM-dd") + " 23:59:59"
                   && ranking->canceledCount() > 20;
        },
        kWaitMs));
    const int canceled = ranking->canceledCount();
    shot(QStringLiteral("23-ranking-range"));

    // "订单取消" of the range into the history list.
    tap(pageItem("canceledCell"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/OrderListPageView")));
    const auto history = topController<app::OrderListPageView>();
    ASSERT_TRUE(history.stillThere());
    ASSERT_TRUE(waitUntil(
        history, [&] { return history->orders().size() == 20; }, kWaitMs));
    EXPECT_EQ(history->title(), firstDay + " - " + today.toString("yyyy-MM-dd") + "取消订单");
    const QJsonObject first = e2e::lastParamsSentTo(sim, "/shop/order/history/list");
    EXPECT_EQ(first.value("period").toString(), "4");
    EXPECT_EQ(first.value("status").toString(), "4");
    EXPECT_EQ(first.value("pageNo").toString(), "0");
    shot(QStringLiteral("24-history-canceled"));

    // Pull up at the end of the list: the next page.
    const HeldItem list(pageItem("orderList"));
    ASSERT_NO_FATAL_FAILURE(scrollToEnd(list.get()));
    ASSERT_TRUE(list.stillThere());
    dragBy(list->mapToScene(QPointF(list->width() / 2, list->height() - 40)).toPoint(), -300);
    ASSERT_TRUE(waitUntil(
        history, [&] { return history->orders().size() == qMin(canceled, 40); }, kWaitMs));
    EXPECT_EQ(e2e::lastParamsSentTo(sim, "/shop/order/history/list").value("pageNo").toString(), "1");
    ASSERT_TRUE(history.stillThere());
    EXPECT_EQ(history->nextPage(), 2);

    // An order's detail.
    ASSERT_TRUE(list.stillThere());
    list->setProperty("contentY", 0);
    QTest::qWait(1500);
    QQuickItem *card = pageItem("orderCard0");
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(window(), Qt::LeftButton, {}, card->mapToScene(QPointF(40, 24)).toPoint());
    ASSERT_TRUE(waitForRoute(QStringLiteral("/OrderDetailView")));
    ASSERT_TRUE(history.stillThere());
    EXPECT_EQ(Navigator::instance().topRoute()->arguments().value("taskModel").value<app::TaskModel>().id,
              history->orders().at(0).id);
    shot(QStringLiteral("25-history-detail"));
}
