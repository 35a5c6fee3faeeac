// Every page that shows the server's lists or texts, for both accounts, with the simulator
// sending every display text 100 kB long: no page may block the UI thread for a second or more
// (the watchdog names the step of each block), no Text may hold a server text unbounded, every
// text fits the place its row leaves it (support/text_fit.h), and none prints a QML warning on the
// way. The same road runs again with every display text about 30 characters long, as real names
// and addresses come: a row that only fits short texts shows there. A third run keeps the
// simulator's own texts: there a text that gives way ("…" or a fade) is a fault too, unless the
// road names it as meant.
#include "e2e_fixture.h"

#include "data/models/order_status.h"
#include "modules/common/station_list_controller.h"
#include "modules/real_time_orders/controllers/real_time_orders_controller.h"
#include "modules/third_vehicle_list/controllers/third_vehicle_list_controller.h"
#include "modules/vehicle_task_edit/controllers/vehicle_task_edit_controller.h"
#include "modules/travel_record/views/travel_record_view.h"
#include "support/figure_shown.h"
#include "support/text_fit.h"
#include "support/ui_watchdog.h"
#include "utils/common_util.h"

#include <QJsonArray>

using e2e::AppE2E;
using pagekit::Navigator;

namespace {

constexpr int kHugeText = 102400;
/// A long name or address as real records have them.
constexpr int kLongText = 30;
/// The simulator's own texts, at their ordinary lengths.
constexpr int kNormalText = 0;

/// The overlaps and cuts the pages make on purpose. At the ordinary lengths a text that gives way
/// ("…" or a fade) is a fault too, unless it is named here.
TextFitRules meantByDesign(int length)
{
    TextFitRules rules{// An order with a pick-up or delivery fault gets a large stamp over its card's corner.
                       {{QStringLiteral("stamp"), QString()}},
                       // The order detail's customer and the person at a row's end fade out before the phone icon.
                       {QStringLiteral("customerName"), QStringLiteral("tailText")}};
    rules.elideIsFault = length == kNormalText;
    return rules;
}

/// The length every display text of the replies is enlarged to.
class HugeTextsE2E : public AppE2E, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        AppE2E::SetUp();
        ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
        ASSERT_FALSE(sim->control(QStringLiteral("clear-requests"), {{"rules", true}}).isUndefined());
        const QJsonObject on =
            GetParam() == kNormalText
                ? sim->control(QStringLiteral("huge-texts"), {{"mode", "off"}}).toObject()
                : sim->control(QStringLiteral("huge-texts"), {{"mode", "on"}, {"size", GetParam()}}).toObject();
        ASSERT_EQ(on.value("size").toInt(), GetParam());
        watchdog = std::make_unique<UiWatchdog>();
    }

    void TearDown() override
    {
        if (watchdog) {
            EXPECT_EQ(watchdog->stallLines(), QStringList()) << "the UI thread blocked for a second or more";
            watchdog.reset();
        }
        sim->control(QStringLiteral("huge-texts"), {{"mode", "off"}});
        sim->control(QStringLiteral("reset"));
        AppE2E::TearDown();
    }

    /// Names the step the UI thread is in from now on (the watchdog reports blocks by it).
    void step(const QString &name) { watchdog->setStep(name); }

    /// Waits until the page on top is `route`, names the step after it and lets the page show its
    /// data (a reply arrives and is laid out within that time).
    /// With `ready`, also waits until the page shows an item of that name (its data has come).
    void arrive(const QString &route, const QString &what = {}, const char *ready = nullptr)
    {
        step(what.isEmpty() ? route : route + QStringLiteral(" ") + what);
        ASSERT_TRUE(waitForRoute(route)) << route.toStdString() << " is not on top but "
                                         << Navigator::instance().currentRoute().toStdString();
        if (ready) {
            EXPECT_NE(firstShown(topItem(), QString::fromLatin1(ready)), nullptr)
                << route.toStdString() << " " << ready;
        }
        settle(ready ? 300 : 700);
        expectAllBounded(watchdog->step());
        expectTextsFit(watchdog->step());
        shot(QStringLiteral("%1-%2")
                 .arg(GetParam())
                 .arg(QString(watchdog->step()).replace(QLatin1Char('/'), QLatin1Char('_'))));
    }

    /// The trip editor's receiver lines (a stop's, the shop's, a recent line's station's) each
    /// show their receiver's phone whole, however long the name before it.
    void expectReceiverPhonesWhole(QQuickItem *page)
    {
        const auto editor = pagekit::Container::instance().find<app::VehicleTaskEditController>();
        ASSERT_NE(editor, nullptr);
        const auto phones = [](const QList<app::TravelStation> &stations) {
            QStringList out;
            for (const app::TravelStation &station : stations) {
                for (const app::NotifyUser &user : station.smsUsers)
                    out.append(app::CommonUtil::oneLine(user.phone));
            }
            return out;
        };
        QList<app::TravelStation> recentStations;
        for (const app::RecentLine &line : editor->recentLineList())
            recentStations += line.stations.value_or(QList<app::TravelStation>());
        const struct
        {
            const char *line;
            QStringList phones;
        } lists[] = {
            {"receiverLine", phones(editor->travelStations())},
            // The shop's lines show only while the shop has a name.
            {"shopReceiverLine", editor->shopName().isEmpty() ? QStringList() : phones({editor->shopStation()})},
            {"recentReceiverLine", phones(recentStations)},
        };
        qsizetype shown = 0;
        for (const auto &list : lists) {
            SCOPED_TRACE(list.line);
            ASSERT_NO_FATAL_FAILURE(
                expectEachFigureWhole(findAllItems(page, QString::fromLatin1(list.line)), list.phones));
            shown += list.phones.size();
        }
        EXPECT_GT(shown, 0) << "the trip editor shows no receiver";
    }

    /// Lets the page's replies arrive and its frames be drawn.
    static void settle(int ms = 700) { QTest::qWait(ms); }

    /// Goes back one page and waits until `route` is on top again.
    void backTo(const QString &route)
    {
        step(QStringLiteral("back to ") + route);
        Navigator::instance().back();
        ASSERT_TRUE(waitForRoute(route)) << route.toStdString();
    }

    /// The first visible item named `name` under `in`, once there is one; null when none comes, or
    /// when `in` goes away meanwhile (that fails the step, naming it). The item is found after the
    /// last wait: a caller that waits again looks it up again or hands it to a step that holds it.
    QQuickItem *firstShown(QQuickItem *in, const QString &name) const
    {
        const HeldItem under(in);
        QQuickItem *found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QQuickItem *item : findAllItems(under.get(), name)) {
                    if (item->isVisible() && item->width() > 0) {
                        found = item;
                        return true;
                    }
                }
                return !under;
            },
            kWaitMs);
        if (in) {
            EXPECT_TRUE(under.stillThere()) << "looking for " << name.toStdString();
        }
        return found;
    }

    /// Waits until the station list in the home's tab page `tabPage` has its reply (it is no longer
    /// loading): a reply rebuilds the inner tabs (their labels carry the counts) and the rows, so
    /// a tab or row is picked only after it.
    void waitForStationList(QQuickItem *tabPage, const QString &label) const
    {
        QQuickItem *tabs = e2e::pageChild(tabPage, QStringLiteral("innerTabs"));
        ASSERT_TRUE(found(tabs, label + QStringLiteral(" innerTabs")));
        const QPointer<app::StationListController> list = qobject_cast<app::StationListController *>(
            tabs->parentItem() ? tabs->parentItem()->property("controller").value<QObject *>() : nullptr);
        ASSERT_NE(list, nullptr) << label.toStdString() << ": no station list";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list || list->loadState() != app::LoadState::loading; }, kWaitMs))
            << label.toStdString() << ": the list got no reply";
        ASSERT_NE(list, nullptr) << label.toStdString() << ": the list closed while it loaded";
    }

    /// Waits until the pager under `in` shows its page `pageName` in its place: a tab's tap slides
    /// the pager there, and a row tapped on the way is left where the click lands.
    static void waitForPage(QQuickItem *in, const QString &pageName, const QString &label)
    {
        const HeldItem under(in);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QQuickItem *pager = e2e::pageChild(under.get(), QStringLiteral("pager"));
                QQuickItem *page = pager ? findItem(pager, pageName) : nullptr;
                return page && qAbs(page->mapToItem(pager, QPointF()).x()) < 1;
            },
            kWaitMs))
            << label.toStdString() << ": the pager did not come to " << pageName.toStdString();
        ASSERT_TRUE(under.stillThere());
    }

    /// Waits until the order board on top has the reply of its shown tab: the reply rebuilds the
    /// tab's cards, so a tab or card is picked only after it.
    static void waitForBoard(const QString &label)
    {
        const auto board = pagekit::Container::instance().find<app::RealTimeOrdersController>();
        ASSERT_NE(board, nullptr) << label.toStdString() << ": no board";
        ASSERT_TRUE(QTest::qWaitFor([&] { return board->loadState() != app::LoadState::loading; }, kWaitMs))
            << label.toStdString() << ": the board got no reply";
    }

    /// Every Text under `in` that holds more than the paragraph bound could give it (in UTF-16
    /// units: twice the characters, for pairs and the address's break hints): a server text that
    /// reached a Text unbounded, which Qt lays out whole, however fast this machine does it.
    static QStringList unboundedTexts(QQuickItem *in)
    {
        QStringList out;
        if (!in)
            return out;
        for (QQuickItem *item : in->childItems()) {
            if (item->inherits("QQuickText")) {
                const QString text = item->property("text").toString();
                if (text.size() > 2 * app::CommonUtil::kParagraphCharacters + 1)
                    out.append(QStringLiteral("%1 \"%2…\" (%3 characters)")
                                   .arg(item->objectName().isEmpty() ? QStringLiteral("a Text") : item->objectName(),
                                        text.left(12))
                                   .arg(text.size()));
            }
            out += unboundedTexts(item);
        }
        return out;
    }

    /// Fails the step on each text of the page on top that is not bounded.
    void expectAllBounded(const QString &where) const
    {
        EXPECT_EQ(unboundedTexts(topItem()), QStringList())
            << where.toStdString() << ": a server text is shown unbounded";
    }

    /// Fails the step on each text of the page on top that does not fit its place, once the page
    /// is at rest.
    void expectTextsFit(const QString &where) const
    {
        EXPECT_EQ(textFitFaultsAtRest([] { return topItem(); }, meantByDesign(GetParam())), QStringList())
            << where.toStdString() << ": a text does not fit its row";
    }

    /// The texts are enlarged indeed: some text under `in` is a bounded cut of a long one (with
    /// the short length, nothing is cut: true).
    bool showsACutText(QQuickItem *in) const
    {
        return GetParam() < app::CommonUtil::kParagraphCharacters || cutUnder(in);
    }

    static bool cutUnder(QQuickItem *in)
    {
        if (!in)
            return false;
        for (QQuickItem *item : in->childItems()) {
            const QString text = item->property("text").toString();
            if ((text.endsWith(QChar(0x2026)) && text.size() > 100) || cutUnder(item))
                return true;
        }
        return false;
    }

    std::unique_ptr<UiWatchdog> watchdog;
};

} // namespace

TEST_P(HugeTextsE2E, StationMasterWalksEveryPageWithHugeTexts)
{
    step(QStringLiteral("log in as the station master"));
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    QPointer<QQuickItem> home = topItem();
    ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/MainTabView"), QStringLiteral("statistics tab")));

    // The people and vehicle tabs, each with its working and resting lists, and a detail of each.
    struct Tab
    {
        int index;
        const char *nameItem;
        const char *detailRoute;
    };
    for (const Tab &tab : {Tab{1, "name", "/RiderDetailWithMapView"}, Tab{2, "name", "/LoaderDetailView"},
                           Tab{3, "name", "/ButlerDetailView"}, Tab{4, "shortName", "/VehicleDetailView"}}) {
        const QString label = QStringLiteral("home tab %1").arg(tab.index);
        step(label);
        tap(e2e::pageChild(home, QStringLiteral("tabItem%1").arg(tab.index)));
        const QPointer<QQuickItem> tabPage = e2e::pageChild(home, QStringLiteral("tabPage%1").arg(tab.index));
        ASSERT_NE(tabPage, nullptr) << label.toStdString();
        // The first reply shows the working rows; only then are the inner tabs picked.
        ASSERT_NE(firstShown(e2e::pageChild(tabPage, QStringLiteral("page0")), QString::fromLatin1(tab.nameItem)),
                  nullptr)
            << label.toStdString();
        ASSERT_NO_FATAL_FAILURE(waitForStationList(tabPage, label));
        step(label + QStringLiteral(" resting"));
        tap(e2e::pageChild(tabPage, QStringLiteral("innerTab1")));
        ASSERT_NO_FATAL_FAILURE(waitForStationList(tabPage, label + QStringLiteral(" resting")));
        step(label + QStringLiteral(" working"));
        tap(e2e::pageChild(tabPage, QStringLiteral("innerTab0")));
        ASSERT_NO_FATAL_FAILURE(waitForStationList(tabPage, label + QStringLiteral(" working")));
        ASSERT_NO_FATAL_FAILURE(waitForPage(tabPage, QStringLiteral("page0"), label));
        EXPECT_TRUE(showsACutText(tabPage)) << label.toStdString();
        expectAllBounded(label);
        expectTextsFit(label);
        // Found after the checks, which may wait: the row is tapped at once.
        QQuickItem *row = firstShown(e2e::pageChild(tabPage, QStringLiteral("page0")),
                                     QString::fromLatin1(tab.nameItem));
        ASSERT_NE(row, nullptr) << label.toStdString();
        step(label + QStringLiteral(" detail"));
        tap(row);
        ASSERT_NO_FATAL_FAILURE(arrive(QString::fromLatin1(tab.detailRoute)));
        if (tab.index == 3) {
            // The butler's communities.
            step(QStringLiteral("butler communities"));
            tap(pageItem("openCommunities"));
            ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/CommunitiesView"), {}, "communityName"));
            ASSERT_NO_FATAL_FAILURE(backTo(QString::fromLatin1(tab.detailRoute)));
        }
        ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/MainTabView")));
    }

    // Settings: the shop's community groups and the shops to switch to.
    step(QStringLiteral("settings"));
    tap(e2e::pageChild(e2e::pageChild(home, QStringLiteral("tabPage4")), QStringLiteral("settingsButton")));
    ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/SettingPageView")));
    tap(pageItem("communityRow"));
    ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/CommunityManageView"), {}, "groupName"));
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/SettingPageView")));
    settle(400);
    tap(pageItem("shopRow"));
    ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/ShopSwitchView")));
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/SettingPageView")));
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/MainTabView")));

    // The shift schedule and a person's attendance.
    step(QStringLiteral("shift schedule"));
    Navigator::instance().toNamed(QStringLiteral("/arrangement-list"));
    ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/arrangement-list"), {}, "shiftTime"));
    QQuickItem *person = firstShown(topItem(), QStringLiteral("personCard"));
    ASSERT_NE(person, nullptr);
    EXPECT_TRUE(showsACutText(topItem()));
    step(QStringLiteral("attendance"));
    tap(person);
    ASSERT_TRUE(QTest::qWaitFor([] { return Navigator::instance().currentRoute().contains("ttendance"); }, kWaitMs));
    settle();
    expectAllBounded(watchdog->step());
    expectTextsFit(watchdog->step());
    step(QStringLiteral("back from attendance"));
    Navigator::instance().back();
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/MainTabView")));

    // Each order board on every tab, an order's detail from it and the dispatch page.
    step(QStringLiteral("statistics tab"));
    tap(e2e::pageChild(home, QStringLiteral("tabItem0")));
    settle(400);
    bool dispatched = false;
    bool logged = false;
    bool searched = false;
    for (const app::OrderGroup &group : app::orderGroups()) {
        const app::OrderStatus status = group.entries.first().status;
        // The tiles are made from the live sections: looked up again after each wait.
        const auto tile = [&] { return e2e::pageChild(home, QStringLiteral("tile_%1").arg(int(status))); };
        ASSERT_NE(tile(), nullptr) << group.name.toStdString();
        for (int i = 0;
             i < 6 && tile() && tile()->mapToScene(QPointF(0, tile()->height())).y() > window()->height() - 60; ++i) {
            dragBy(QPoint(window()->width() / 2, window()->height() * 2 / 3), -250);
            QTest::qWait(600);
        }
        step(QStringLiteral("board ") + group.name);
        tap(tile());
        ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/RealTimeOrdersView"), group.name));
        if (!searched) {
            // The search over the orders' numbers.
            step(QStringLiteral("search from board ") + group.name);
            tap(pageItem("searchButton"));
            ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/SearchPageView")));
            ASSERT_NO_FATAL_FAILURE(typeInto(pageItem("searchField"), "WJ"));
            QTest::keyClick(window(), Qt::Key_Return);
            ASSERT_NE(firstShown(topItem(), QStringLiteral("resultCard0")), nullptr);
            settle(300);
            expectAllBounded(watchdog->step());
            expectTextsFit(watchdog->step());
            ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/RealTimeOrdersView")));
            searched = true;
        }
        for (int tab = 0; tab < group.entries.size(); ++tab) {
            step(QStringLiteral("board %1 tab %2").arg(group.name).arg(tab));
            const QByteArray tabName = QStringLiteral("tab%1").arg(tab).toLatin1();
            const QByteArray pageName = QStringLiteral("page%1").arg(tab).toLatin1();
            // The tabs and cards are the board's reply: picked once it has come.
            ASSERT_NO_FATAL_FAILURE(waitForBoard(group.name));
            QQuickItem *tabItem = pageItem(tabName.constData());
            ASSERT_NE(tabItem, nullptr);
            // A long strip scrolls: bring the tab into view first.
            if (QQuickItem *strip = pageItem("tabStrip")) {
                const qreal most = std::max(0.0, strip->property("contentWidth").toReal() - strip->width());
                strip->setProperty("contentX",
                                   std::clamp(tabItem->x() + (tabItem->width() - strip->width()) / 2, 0.0, most));
                QTest::qWait(100);
            }
            tap(pageItem(tabName.constData()));
            ASSERT_NO_FATAL_FAILURE(waitForBoard(QStringLiteral("%1 tab %2").arg(group.name).arg(tab)));
            ASSERT_NO_FATAL_FAILURE(waitForPage(topItem(), QString::fromLatin1(pageName), group.name));
            expectTextsFit(watchdog->step());
            QQuickItem *card = firstShown(pageItem(pageName.constData()), QStringLiteral("card"));
            if (!card)
                continue;
            if (!dispatched) {
                QQuickItem *action = findItem(card, QStringLiteral("actionButton"));
                if (action && action->isVisible() && e2e::textOf(findItem(action, "actionLabel")) == "派单") {
                    step(QStringLiteral("dispatch from board ") + group.name);
                    tap(action);
                    ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/DispatchOrderView")));
                    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/RealTimeOrdersView")));
                    dispatched = true;
                    // The board may have loaded again meanwhile: its card is looked up again.
                    ASSERT_NO_FATAL_FAILURE(waitForBoard(group.name));
                    card = firstShown(pageItem(pageName.constData()), QStringLiteral("card"));
                    ASSERT_NE(card, nullptr) << group.name.toStdString();
                }
            }
            step(QStringLiteral("order detail from board %1 tab %2").arg(group.name).arg(tab));
            tap(findItem(card, QStringLiteral("header")));
            ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/OrderDetailView"), {}, "customerName"));
            EXPECT_TRUE(showsACutText(topItem()));
            QQuickItem *more = pageItem("moreLink");
            if (!logged && more && more->isVisible()) {
                // "更多": the order's delivery log.
                step(QStringLiteral("delivery log from board ") + group.name);
                tap(more);
                ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/DeliveryDetailView")));
                ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/OrderDetailView")));
                logged = true;
            }
            ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/RealTimeOrdersView")));
        }
        ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/MainTabView")));
    }
    EXPECT_TRUE(dispatched) << "no board offered 派单";
    EXPECT_TRUE(logged) << "no order detail offered its delivery log";

    // The rankings, and the history of the finished and cancelled orders with one detail.
    step(QStringLiteral("ranking"));
    const auto ranking = [&] { return pageItem("rankingLink"); };
    for (int i = 0; ranking() && i < 6 && ranking()->mapToScene(QPointF(0, ranking()->height())).y() < 80; ++i) {
        dragBy(QPoint(window()->width() / 2, window()->height() / 3), 250);
        QTest::qWait(600);
    }
    tap(ranking());
    ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/RankingDataView")));
    step(QStringLiteral("order history"));
    tap(pageItem("canceledCell"));
    ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/OrderListPageView")));
    QQuickItem *historyCard = firstShown(topItem(), QStringLiteral("orderCard0"));
    ASSERT_NE(historyCard, nullptr);
    step(QStringLiteral("order detail from the history"));
    QTest::mouseClick(window(), Qt::LeftButton, {}, historyCard->mapToScene(QPointF(40, 24)).toPoint());
    ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/OrderDetailView"), {}, "customerName"));
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/OrderListPageView")));
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/RankingDataView")));
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/MainTabView")));

    step(QStringLiteral("log out"));
    ASSERT_NO_FATAL_FAILURE(logOut());
}

TEST_P(HugeTextsE2E, VehicleManagerWalksEveryPageWithHugeTexts)
{
    step(QStringLiteral("log in as the vehicle manager"));
    ASSERT_NO_FATAL_FAILURE(logIn("13800000002", QStringLiteral("/TenantModeTabView")));
    QPointer<QQuickItem> home = topItem();
    ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/TenantModeTabView"), QStringLiteral("vehicles")));
    const QPointer<QQuickItem> list = e2e::pageChild(home, QStringLiteral("tabPage0"));
    ASSERT_NE(firstShown(list, QStringLiteral("vehicleCard")), nullptr);
    const auto vehicles = pagekit::Container::instance().find<app::ThirdVehicleListController>();
    ASSERT_NE(vehicles, nullptr);
    EXPECT_TRUE(showsACutText(list));

    step(QStringLiteral("overview map"));
    tap(e2e::pageChild(list, QStringLiteral("mapButton")));
    ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/VehicleOverviewMapView")));
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/TenantModeTabView")));

    // A vehicle with a running trip (its stops and receivers) and one without, whose route
    // opens the trip editor with the recent lines, the stations and the receivers.
    const QList<QQuickItem *> cards = findAllItems(list, QStringLiteral("vehicleCard"));
    ASSERT_GE(cards.size(), 2);
    for (int index : {1, 0}) {
        step(QStringLiteral("vehicle page %1").arg(index));
        // The list loads again once the vehicle page is gone, and its reply makes new cards.
        QSignalSpy reloaded(vehicles.get(), &app::ThirdVehicleListController::vehiclesChanged);
        tap(findAllItems(list, QStringLiteral("vehicleCard")).value(index));
        ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/ThirdVehicleInfoView")));
        if (index == 0) {
            step(QStringLiteral("tyre pressure"));
            tap(e2e::pageChild(pageItem("action_tyre"), QStringLiteral("actionButton")));
            ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/TirePressureInfoView")));
            ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/ThirdVehicleInfoView")));
        }
        QQuickItem *route = pageItem("routeButton");
        if (route && route->isVisible()) {
            step(QStringLiteral("trip editor of vehicle %1").arg(index));
            tap(route);
            ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/VehicleTaskEditView"), {}, "recentLine"));
            // A name of 30 characters (as real receivers have them) or longer gives way to the phone.
            ASSERT_NO_FATAL_FAILURE(expectReceiverPhonesWhole(topItem()));
            QQuickItem *stop = pageItem("stopName");
            if (stop && stop->isVisible()) {
                step(QStringLiteral("station picker"));
                tap(stop);
                ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/TravelStationSelectView"), {}, "stationRow"));
                ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/VehicleTaskEditView")));
            }
            step(QStringLiteral("receiver picker"));
            tap(pageItem("shopReceiversRow"));
            ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/NotifyUserSelectView"), {}, "userRow"));
            ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/VehicleTaskEditView")));
            ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/ThirdVehicleInfoView")));
        }
        ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/TenantModeTabView")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reloaded.isEmpty(); }, kWaitMs)) << "the vehicle list did not reload";
    }

    // "我的": notification settings, one setting's editor, the notification history.
    step(QStringLiteral("mine"));
    tap(e2e::pageChild(home, QStringLiteral("tabItem1")));
    settle(400);
    expectTextsFit(watchdog->step());
    tap(e2e::pageChild(home, QStringLiteral("notifyRow")));
    ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/NotifyConfigListView"), {}, "card0"));
    QPointer<QQuickItem> settings = topItem();
    QQuickItem *card = firstShown(settings, QStringLiteral("card0"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(showsACutText(settings));
    step(QStringLiteral("notification setting editor"));
    tap(e2e::pageChild(card, QStringLiteral("editIcon")));
    ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/AddNotifyConfigView")));
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/NotifyConfigListView")));
    step(QStringLiteral("notification history"));
    tap(e2e::pageChild(settings, QStringLiteral("historyBar")));
    ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/NotifyHistoryView"), {}, "record0"));
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/NotifyConfigListView")));
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/TenantModeTabView")));

    // Trip records, their filter, a trip's detail and the statistics.
    step(QStringLiteral("trip records"));
    QQuickItem *records = firstShown(home, QStringLiteral("travelRecordRow"));
    ASSERT_NE(records, nullptr);
    tap(records);
    ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/TravelRecordView"), {}, "recordCard0"));
    step(QStringLiteral("trip record filter"));
    tap(pageItem("filterButton"));
    ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/TravelRecordFilterView"), {}, "vehicleChip0"));
    EXPECT_TRUE(showsACutText(topItem()));
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/TravelRecordView")));
    step(QStringLiteral("trip detail"));
    QQuickItem *trip = firstShown(topItem(), QStringLiteral("recordCard0"));
    ASSERT_NE(trip, nullptr);
    tap(trip);
    ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/TravelDetailView")));
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/TravelRecordView")));
    step(QStringLiteral("trip statistics"));
    tap(pageItem("statisticsButton"));
    ASSERT_NO_FATAL_FAILURE(arrive(QStringLiteral("/StatisticalChartView")));
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/TravelRecordView")));
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/TenantModeTabView")));

    step(QStringLiteral("log out"));
    ASSERT_NO_FATAL_FAILURE(logOut());
}

INSTANTIATE_TEST_SUITE_P(Lengths, HugeTextsE2E, ::testing::Values(kHugeText, kLongText, kNormalText),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return info.param == kHugeText   ? std::string("Huge")
                                    : info.param == kLongText ? std::string("Long")
                                                              : std::string("Normal");
                         });
