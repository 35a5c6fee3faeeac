// The statistics tab loaded offscreen in the app root: the tiles follow the live counters, the
// sections and the QR entry follow the restriction, every tap opens its page, pulling refreshes,
// and renderings of both kinds of user for review by eye.
#include "statistics_fixture.h"

#include "support/figure_shown.h"
#include "support/ui_steps.h"

#include "modules/statistics/views/statistics_view.h"
#include "support/qml_warning_collector.h"
#include "toolkit/binding.h"
#include "widgets/refresh_list_state.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

using namespace statisticstest;
using app::OrderStatus;
using app::StatisticsController;

namespace {

// Runs the real tab inside the app root and examines it from outside, through named items, their
// texts and taps. open() sets up the user and restriction, shows the page and waits for its
// start-up loads. From there a test can send new data through the fake server or the socket
// service and read what the items show, or tap an entry and compare the route it opened. The
// restriction and the window size outlive a single test, so TearDown() puts them back.
class StatisticsViewTest : public StatisticsFixture
{
protected:
    void TearDown() override
    {
        app::setNotLimited(true);
        // A default QSize is invalid, so this holds only when open() was given a size and stored
        // the earlier one.
        if (savedWindowSize.isValid())
            toolkit::Binding::ensureInitialized().setWindowSize(savedWindowSize);
        StatisticsFixture::TearDown();
    }

    /// Opens the tab for a user of shop 望京配送站 and waits for its start-up loads; in a window of
    /// `windowSize` points when one is given.
    void open(bool notLimited, QSize windowSize = {})
    {
        // The user and the restriction go in first because the controller reads both when the tab
        // is made; set later, they would not reach the page.
        app::UserModel user;
        user.shopName = QStringLiteral("望京配送站");
        userService->setCurrentUser(user);
        app::setNotLimited(notLimited);
        auto &binding = toolkit::Binding::ensureInitialized();
        ASSERT_NE(binding.runApp(QUrl(QStringLiteral("qrc:/qt/qml/App/AppRoot.qml"))), nullptr);
        window = binding.window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        if (windowSize.isValid()) {
            savedWindowSize = binding.windowSize();
            binding.setWindowSize(windowSize);
        }
        // Replaces the whole route stack, leaving the tab alone at depth 1, which tapAndReturn()
        // relies on to tell whether a tap opened anything.
        pagekit::Navigator::instance().offAll(pagekit::builder<app::StatisticsView>(), {},
                                              pagekit::RouteOptions::of(pagekit::Route::Transition::None));
        auto *view = qobject_cast<app::StatisticsView *>(pagekit::Navigator::instance().topRoute()->view());
        ASSERT_NE(view, nullptr);
        controller = view->controller();
        binding.notifyFrameSwapped();
        page = view->item();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->window() == window && page->isVisible(); }, kWaitMs));
        ASSERT_TRUE(server.waitForRequests(2, std::chrono::milliseconds(kWaitMs)));
        waitUntilSettled();
    }

    /// The item named `name` under `under` (the page by default).
    [[nodiscard]] QQuickItem *find(const QString &name, QQuickItem *under = nullptr) const
    {
        return findItem(under ? under : page, name);
    }
    [[nodiscard]] QQuickItem *tile(OrderStatus status) const
    {
        return find(QStringLiteral("tile_%1").arg(int(status)));
    }
    [[nodiscard]] static QString textIn(QQuickItem *item, const char *name)
    {
        auto *child = item ? findItem(item, QString::fromLatin1(name)) : nullptr;
        // A missing item yields a text of its own, so a failed lookup reads differently from a
        // label that is merely empty.
        return child ? child->property("text").toString() : QStringLiteral("<missing>");
    }
    /// Tiles that are on screen.
    [[nodiscard]] int visibleTiles() const
    {
        int count = 0;
        for (const app::OrderStatusInfo &info : app::orderStatusTable()) {
            // Qt's isVisible() takes no account of scrolling, so tiles below the window's edge
            // count too. Tiles that were not built come back null and are left out.
            if (QQuickItem *item = tile(info.status); item && item->isVisible())
                ++count;
        }
        return count;
    }

    /// Scrolls `item` into the list's view (the lower tiles lie below the window's edge).
    void reveal(QQuickItem *item)
    {
        ASSERT_NE(item, nullptr);
        auto *list = find("refreshList");
        const QPointF inList = item->mapToItem(list, QPointF(0, item->height()));
        if (inList.y() > list->height()) {
            // Scrolls by the overshoot plus a margin of 20. With a list 600 high and the item's
            // bottom edge at 700, contentY grows by 700 - 600 + 20 = 120, and the edge comes to
            // rest at 580.
            list->setProperty("contentY", list->property("contentY").toReal() + inList.y() - list->height() + 20);
            QTest::qWait(50);
        }
    }

    /// Taps `item` and returns the page it opened with its arguments, then goes back.
    std::pair<QString, QVariantMap> tapAndReturn(QQuickItem *item)
    {
        reveal(item);
        tap(item);
        auto &navigator = pagekit::Navigator::instance();
        const QString route = navigator.currentRoute();
        const QVariantMap arguments = navigator.topRoute()->arguments();
        // After a tap that opens nothing the tab is still the only route, and going back would aim
        // at the page under test.
        if (navigator.depth() > 1)
            navigator.back();
        QTest::qWait(50);
        // The resting top of a Flickable lies at minus its top margin. reveal() scrolls downwards
        // only, so an entry left above the view would be out of reach for the next tap.
        find("refreshList")->setProperty("contentY", -find("refreshList")->property("topMargin").toReal());
        QTest::qWait(50);
        return {route, arguments};
    }

    QQuickWindow *window = nullptr;
    QQuickItem *page = nullptr;
    StatisticsController *controller = nullptr;
    QSize savedWindowSize;
};

} // namespace

TEST_F(StatisticsViewTest, TilesFollowEachReplacementOfTheLiveCounters)
{
    // Created before the page, so that warnings raised while it loads are caught as well.
    QmlWarningCollector warnings;
    open(true);
    EXPECT_EQ(visibleTiles(), 16);
    EXPECT_TRUE(find("qrcodeButton")->isVisible());
    EXPECT_EQ(textIn(page, "shopName"), "望京配送站");
    // countReply(1) counts 1, 2, ... in the order of the state table.
    EXPECT_EQ(textIn(tile(OrderStatus::innerPrepare), "count"), "1");
    EXPECT_EQ(textIn(tile(OrderStatus::third_delivering), "count"), "16");
    EXPECT_EQ(textIn(tile(OrderStatus::addressAbnormal), "label"), "定位异常");

    // An update that lacks most counters: those tiles show "-", never a 0 nobody sent.
    sockets->setRealTimeCount(
        app::RealTimeCountModel::fromJson({{"pending", 1500}, {"taking", 12345}, {"arrived", 999}}));
    EXPECT_EQ(textIn(tile(OrderStatus::pending), "count"), "1.50k");
    EXPECT_EQ(textIn(tile(OrderStatus::taking), "count"), "1.23w");
    EXPECT_EQ(textIn(tile(OrderStatus::arrived), "count"), "999");
    EXPECT_EQ(textIn(tile(OrderStatus::delivering), "count"), "-");
    EXPECT_EQ(textIn(tile(OrderStatus::third_pending), "count"), "-");
    EXPECT_EQ(textIn(tile(OrderStatus::innerPrepare), "count"), "0"); // read as 0 when absent
    // Pixel sizes are compared with each other, not with fixed numbers: 999 takes the large font
    // and 1.50k the small one.
    const auto fontOf = [&](OrderStatus status) {
        return findItem(tile(status), "count")->property("font").value<QFont>().pixelSize();
    };
    EXPECT_GT(fontOf(OrderStatus::arrived), fontOf(OrderStatus::pending));
    const auto countColor = findItem(tile(OrderStatus::abnormal), "count")->property("color").value<QColor>();
    EXPECT_EQ(countColor, QColor(0xFF, 0x24, 0x00));
    EXPECT_EQ(findItem(tile(OrderStatus::abnormal), "box")->property("color").value<QColor>(),
              QColor(0xFF, 0xED, 0xE7));
    render("statistics-unrestricted.png");
    EXPECT_EQ(warnings.warnings(), QStringList());
}

TEST_F(StatisticsViewTest, ARestrictedUserSeesSixTilesAndNoCodeEntry)
{
    QmlWarningCollector warnings;
    open(false);
    EXPECT_EQ(visibleTiles(), 6);
    // The button belongs to the page for both kinds of user and is only hidden here, whereas tiles
    // of the left-out sections are not built and come back null below.
    EXPECT_FALSE(find("qrcodeButton")->isVisible());
    for (const OrderStatus shown : {OrderStatus::innerPrepare, OrderStatus::pending, OrderStatus::abnormal,
                                    OrderStatus::addressAbnormal, OrderStatus::taking, OrderStatus::delivering})
        EXPECT_NE(tile(shown), nullptr) << int(shown);
    EXPECT_EQ(tile(OrderStatus::preLoad), nullptr);
    EXPECT_EQ(tile(OrderStatus::third_pending), nullptr);
    render("statistics-restricted.png");
    EXPECT_EQ(warnings.warnings(), QStringList());
}

TEST_F(StatisticsViewTest, EveryEntryOpensItsPageWithItsArguments)
{
    open(true);
    // What a tile should open: the board, with the state held in the variant as an OrderStatus.
    // The history entries further down pass a plain int instead.
    const auto board = [](OrderStatus status, const char *title) {
        return std::pair{QStringLiteral("/RealTimeOrdersView"),
                         QVariantMap{{"status", QVariant::fromValue(status)}, {"title", QString::fromUtf8(title)}}};
    };
    EXPECT_EQ(tapAndReturn(tile(OrderStatus::addressAbnormal)), board(OrderStatus::addressAbnormal, "待处理订单"));
    EXPECT_EQ(tapAndReturn(tile(OrderStatus::preLoad)), board(OrderStatus::preLoad, "无人车订单"));
    EXPECT_EQ(tapAndReturn(tile(OrderStatus::taking)), board(OrderStatus::taking, "骑手订单"));
    EXPECT_EQ(tapAndReturn(tile(OrderStatus::third_delivering)), board(OrderStatus::third_delivering, "第三方订单"));

    const auto history = [](int status) {
        return std::pair{QStringLiteral("/OrderListPageView"), QVariantMap{{"period", 1}, {"status", status}}};
    };
    EXPECT_EQ(tapAndReturn(find("deliveredItem")), history(0));
    EXPECT_EQ(tapAndReturn(find("overtimeItem")), history(1));
    EXPECT_EQ(tapAndReturn(find("canceledCell")), history(4));
    // The in-progress cell is not an entry.
    EXPECT_EQ(tapAndReturn(find("unfinishedCell")).first, "/StatisticsView");

    EXPECT_EQ(tapAndReturn(find("rankingLink")), std::pair(QStringLiteral("/RankingDataView"), QVariantMap{}));
    EXPECT_EQ(tapAndReturn(find("settingsButton")), std::pair(QStringLiteral("/SettingPageView"), QVariantMap{}));
    EXPECT_EQ(tapAndReturn(find("qrcodeButton")), std::pair(QStringLiteral("/OfflineQrcodeView"), QVariantMap{}));
}

TEST_F(StatisticsViewTest, StoreDataShowsTheRateInRedBelowTargetAndOriginsFromTwoOn)
{
    open(true);
    // 18 on time, 1 late, two origins.
    EXPECT_EQ(textIn(page, "onTimeRate"), "94.7%");
    EXPECT_EQ(find("onTimeRate")->property("color").value<QColor>(), QColor(0xFF, 0x24, 0x00));
    // The delivered entry shows deliveredCount, 17, and not the 18 finished orders from which the
    // rate is worked out.
    EXPECT_EQ(textIn(find("deliveredItem"), "count"), "17 单");
    EXPECT_EQ(textIn(find("overtimeItem"), "count"), "1 单");
    EXPECT_EQ(textIn(page, "unfinishCount"), "5");
    EXPECT_EQ(textIn(page, "canceledCount"), "2");
    EXPECT_TRUE(find("originRow")->isVisible());
    QList<QQuickItem *> cells = findAllItems(find("originRow"), "originCell");
    ASSERT_EQ(cells.size(), 2);
    // Items need not be found in the order in which they stand on screen, so they are sorted from
    // left to right.
    std::sort(cells.begin(), cells.end(), [](QQuickItem *a, QQuickItem *b) { return a->x() < b->x(); });
    EXPECT_EQ(textIn(cells.at(0), "figureName"), "美团");
    EXPECT_EQ(textIn(cells.at(0), "figure"), "97.5%");
    EXPECT_TRUE(findItem(cells.at(0), "originBorder")->isVisible());
    EXPECT_FALSE(findItem(cells.at(1), "originBorder")->isVisible());

    // 19 on time, 1 late, one origin: the target is met and the origin row goes.
    answer(StatisticsController::kPeriodHistoryPath, FakeHttpReply::json(R"({"code":0,"data":{"finishedCount":19,
        "overtimeCount":1,"unfinishCount":0,"canceledCount":0,"onTimeRates":[{"type":1,"originName":"美团","rate":"95"}]}})"));
    controller->loadOrdersWithPeriod(0);
    // 19 / 20 is exactly 95.0%, the lowest rate that is not low, hence the dark grey expected
    // next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return textIn(page, "onTimeRate") == "95.0%"; }, kWaitMs));
    EXPECT_EQ(find("onTimeRate")->property("color").value<QColor>(), QColor(0x33, 0x33, 0x33));
    // With a single origin the row is hidden, not removed, so find() still returns it.
    EXPECT_FALSE(find("originRow")->isVisible());
}

TEST_F(StatisticsViewTest, EveryOriginsRateStaysWholeInANarrowWindowAndItsNameGivesWay)
{
    QmlWarningCollector warnings;
    // The simulator's four origins, in a window 360 points wide.
    answer(StatisticsController::kPeriodHistoryPath, FakeHttpReply::json(R"({"code":0,"data":{"finishedCount":90,
        "deliveredCount":88,"overtimeCount":10,"unfinishCount":3,"canceledCount":1,"onTimeRates":[
        {"type":1,"originName":"自营商城","rate":"97.5"},{"type":2,"originName":"社区团购","rate":"90.2"},
        {"type":3,"originName":"外部平台","rate":"87.1"},{"type":4,"originName":"集单配送","rate":"74.3"}]}})"));
    // The reply above is set before opening because the start-up load is what fetches it; no
    // further load is triggered here.
    open(true, QSize(360, 780));
    // In a wider window the cells could have room to spare, and the checks below would prove
    // nothing about tight space.
    ASSERT_EQ(window->width(), 360);
    const QList<QQuickItem *> cells = itemsLeftToRight(find("originRow"), "originCell");
    const QStringList origins{"自营商城", "社区团购", "外部平台", "集单配送"};
    // A fatal failure inside a helper ends only that helper; the wrapper stops the test here,
    // before the cells are indexed up to 3.
    ASSERT_NO_FATAL_FAILURE(expectEachFigureWhole(cells, {"97.5%", "90.2%", "87.1%", "74.3%"}));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(origins.at(i).toStdString());
        // The name keeps what the rate leaves it: its first character at least, then "…".
        QQuickItem *name = findItem(cells.at(i), "figureName");
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->isVisible());
        // The text property keeps the full name even when the drawn text is shortened, so this
        // checks the data and not the look.
        EXPECT_EQ(name->property("text").toString(), origins.at(i));
        QQuickItem *figure = findItem(cells.at(i), "figure");
        ASSERT_NE(figure, nullptr);
        // Measures the text and not its item, whose box may be wider. Both points are mapped to
        // the scene because name and figure need not share a parent; the name's end must not pass
        // the start of the rate.
        EXPECT_LE(name->mapToScene({name->property("contentWidth").toReal(), 0}).x(), figure->mapToScene({0, 0}).x());
    }
    render("statistics-origins-360.png");
    EXPECT_EQ(warnings.warnings(), QStringList());
}

TEST_F(StatisticsViewTest, PullingDownReloadsBothAndEndsTheIndicatorAtOnce)
{
    open(true);
    server.clearRequests();
    answer(StatisticsController::kRealTimeCountPath, FakeHttpReply::json(countReply(200)).delayed(150ms));
    auto *list = find("refreshList");
    auto *state = list->property("refreshState").value<QObject *>();
    ASSERT_NE(state, nullptr);
    ASSERT_NO_FATAL_FAILURE(pullDown(list));
    // The indicator has already ended while the replies are still on their way.
    EXPECT_EQ(state->property("headerState").toInt(), int(app::RefreshListState::HeaderState::Done));
    ASSERT_TRUE(server.waitForRequests(2, std::chrono::milliseconds(kWaitMs)));
    EXPECT_EQ(requestsTo(StatisticsController::kPeriodHistoryPath).size(), 1);
    EXPECT_EQ(requestsTo(StatisticsController::kRealTimeCountPath).size(), 1);
    // innerPrepare comes first in the state table and so gets 200 itself. Its tile showed 1 until
    // now, so the new text proves that the reply has reached the page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return textIn(tile(OrderStatus::innerPrepare), "count") == "200"; }, kWaitMs));
}
