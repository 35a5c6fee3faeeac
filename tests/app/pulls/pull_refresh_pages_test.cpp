// Every page with a pull-to-refresh list, opened in the app root against a fake API server, is
// pulled down while the server holds its load back: the indicator says "正在刷新..." until the
// reply has come, then "刷新完成", or the list's own failure text when the load failed. The two
// pages whose pull ends at once (the statistics tab, the shift schedule) show done at once.
#include "support/push_links_fixture.h"
#include "support/qml_warning_collector.h"
#include "support/ui_steps.h"
#include "support/visual_tree.h"

#include "data/models/order_status.h"
#include "data/models/people_models.h"
#include "services/time_center_service.h"
#include "toolkit/binding.h"
#include "utils/common_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"
#include "widgets/refresh_control_util.h"
#include "widgets/refresh_indicator_style.h"
#include "widgets/refresh_list_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

using namespace pushlinks;
using app::RefreshListState;
using Header = app::RefreshListState::HeaderState;

namespace {

/// The envelope of a reply: {"code": code, "data": data}.
FakeHttpReply envelope(const QJsonObject &data, int code = 0)
{
    QJsonObject body{{"code", code}, {"data", data}};
    if (code != 0)
        body.insert("msg", QStringLiteral("服务繁忙"));
    return FakeHttpReply::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

/// What every page's loads are answered with: empty lists.
const QList<std::pair<QString, QJsonObject>> &emptyReplies()
{
    static const QList<std::pair<QString, QJsonObject>> replies{
        {"/veh_manager/get_vehicles", {{"vehicles", QJsonArray()}}},
        {"/shop/riders", {{"onlineCount", 0}, {"offlineCount", 0}, {"riders", QJsonArray()}}},
        {"/shop/loaders", {{"onlineCount", 0}, {"offlineCount", 0}, {"loaders", QJsonArray()}}},
        {"/shop/butlers", {{"onlineCount", 0}, {"offlineCount", 0}, {"butlers", QJsonArray()}}},
        {"/shop/vehicles", {{"onlineCount", 0}, {"offlineCount", 0}, {"vehicles", QJsonArray()}}},
        {"/shop/communities", {{"communities", QJsonArray()}}},
        {"/user/communities", {{"communities", QJsonArray()}}},
        {"/veh_manager_sms/get_settings", {{"settings", QJsonArray()}}},
        {"/veh_manager_sms/get_records", {{"records", QJsonArray()}}},
        {"/shop/order/history/list", {{"orders", QJsonArray()}}},
        {"/veh_manager/get_history_records", {{"records", QJsonArray()}}},
        {"/shop/order/list_info", {{"orders", QJsonArray()}}},
        {"/shop/order/history",
         {{"finishedCount", 0},
          {"deliveredCount", 0},
          {"overtimeCount", 0},
          {"unfinishCount", 0},
          {"canceledCount", 0}}},
        {"/shop/order/count", {}},
        {"/shop/arrange", {{"arranges", QJsonArray()}}},
    };
    return replies;
}

/// A page with a pull: its route, what it is opened with, the request of the load its pull
/// starts, and whether its pull ends at once rather than with that load.
struct PullPage
{
    const char *name;
    QString route;
    QVariantMap arguments;
    QString load;
    bool endsAtOnce = false;
};

QList<PullPage> pullPages()
{
    QJsonObject butler{{"id", 7}, {"name", QStringLiteral("黄管家")}, {"userType", 3}, {"workingState", 1}};
    const QVariantMap butlerArgs{
        {"butler", QVariant::fromValue(std::make_shared<app::RiderModel>(app::RiderModel::fromJson(butler)))}};
    const QVariantMap boardArgs{{"status", QVariant::fromValue(app::OrderStatus::pending)},
                                {"title", QStringLiteral("待处理订单")}};
    using R = app::PageRoutes;
    return {
        {"shop vehicle list", R::kThirdVehicleList, {}, "/veh_manager/get_vehicles"},
        {"riders", R::kRider, {}, "/shop/riders"},
        {"loaders", R::kLoader, {}, "/shop/loaders"},
        {"butlers", R::kButler, {}, "/shop/butlers"},
        {"station vehicles", R::kVehicle, {}, "/shop/vehicles"},
        {"butler communities", R::kCommunities, butlerArgs, "/shop/communities"},
        {"arrival notifications", R::kNotifyConfigList, {}, "/veh_manager_sms/get_settings"},
        {"notification history", R::kNotifyHistory, {}, "/veh_manager_sms/get_records"},
        {"order history list", R::kOrderListPage, {}, "/shop/order/history/list"},
        {"trip records", R::kTravelRecord, {}, "/veh_manager/get_history_records"},
        {"live order board", R::kRealTimeOrders, boardArgs, "/shop/order/list_info"},
        {"statistics tab", R::kStatistics, {}, "/shop/order/history", true},
        {"shift schedule", R::kArrangementList, {}, "/shop/arrange", true},
    };
}

class PullRefreshPagesTest : public PushLinksFixture
{
protected:
    void SetUp() override
    {
        PushLinksFixture::SetUp();
        // The app's header, as main installs it.
        savedStyles = {RefreshListState::defaultHeaderStyle(), RefreshListState::defaultFooterStyle()};
        RefreshListState::setDefaultStyles(app::RefreshControlUtil::buildCustomHeader(),
                                           app::RefreshControlUtil::buildCustomFooter());
        // The loads are held back longer than an indicator shows its result: no time-out meanwhile.
        app::HttpUtil::setTimingForTesting({3s, 10s, kRetryDelay});
        app::UserModel user;
        user.shopName = QStringLiteral("望京配送站");
        userService->setCurrentUser(user);
        auto clock = std::make_unique<app::TimeCenterService>();
        clock->init();
        pagekit::Container::instance().put<app::TimeCenterService>(std::move(clock),
                                                                   pagekit::Container::Scope::Permanent);
        for (const auto &[path, data] : emptyReplies())
            answer(path, envelope(data));
        auto &binding = toolkit::Binding::ensureInitialized();
        ASSERT_NE(binding.runApp(QUrl(QStringLiteral("qrc:/qt/qml/App/AppRoot.qml"))), nullptr);
        window = binding.window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        warnings = std::make_unique<QmlWarningCollector>();
    }

    void TearDown() override
    {
        app::setNotLimited(true);
        PushLinksFixture::TearDown();
        RefreshListState::setDefaultStyles(savedStyles.first, savedStyles.second);
        const QStringList printed = warnings->qmlWarnings();
        warnings.reset();
        EXPECT_EQ(printed, QStringList());
    }

    /// Replaces the stack with the page and waits until its first loads have ended.
    QQuickItem *open(const PullPage &page)
    {
        app::PageRegistry::offAll(page.route, page.arguments,
                                  pagekit::RouteOptions::of(pagekit::Route::Transition::None));
        auto *route = pagekit::Navigator::instance().topRoute();
        EXPECT_NE(route, nullptr);
        if (!route || !route->view())
            return nullptr;
        toolkit::Binding::ensureInitialized().notifyFrameSwapped();
        QPointer<QQuickItem> item = route->view()->item();
        EXPECT_TRUE(QTest::qWaitFor([&] { return item && item->window() == window && item->isVisible(); }, kWaitMs));
        EXPECT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
        QTest::qWait(300);
        return item;
    }

    /// The pull-to-refresh list the page shows (the one of the shown tab on pages with tabs).
    QQuickItem *shownList(QQuickItem *page) const
    {
        if (!page)
            return nullptr;
        QList<QQuickItem *> shown;
        const QRectF screen(QPointF(0, 0), window->size());
        QList<QQuickItem *> queue{page};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            queue.append(item->childItems());
            if (!item->property("refreshState").value<RefreshListState *>() || !item->isVisible())
                continue;
            if (screen.contains(item->mapToScene(QPointF(item->width() / 2, item->height() / 2))))
                shown.append(item);
        }
        EXPECT_EQ(shown.size(), 1) << "pull-to-refresh lists on screen";
        return shown.size() == 1 ? shown.first() : nullptr;
    }

    /// Pulls the list while the server holds the load back with `reply`, and checks that the
    /// indicator keeps "正在刷新..." past the time a result is shown (saved as `picture` when
    /// named); then lets the reply go.
    void pullWhileHeld(const HeldItem &list, const PullPage &page, const FakeHttpReply &reply,
                       const QString &picture = {})
    {
        answer(page.load, reply.heldBack());
        ASSERT_TRUE(list.stillThere());
        ASSERT_NO_FATAL_FAILURE(pullDown(list.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount(page.load) == 1; }, kWaitMs))
            << "the pull asked nothing of " << page.load.toStdString();
        answer(page.load, reply);
        QTest::qWait(int(RefreshListState::kResultHold.count()) + 300);
        if (!picture.isEmpty())
            render(picture, 0);
        ASSERT_TRUE(list.stillThere());
        const auto *state = list->property("refreshState").value<RefreshListState *>();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->headerState(), Header::Refreshing);
        EXPECT_EQ(state->headerText(), QStringLiteral("正在刷新..."));
        EXPECT_TRUE(state->headerHeld());
        EXPECT_EQ(server.release(page.load), 1);
    }

    /// Waits until the list's indicator shows `shown`, then until it has given its place back.
    static void expectEnd(const HeldItem &list, Header shown, const QString &text)
    {
        ASSERT_TRUE(list.stillThere());
        QPointer<RefreshListState> state = list->property("refreshState").value<RefreshListState *>();
        ASSERT_TRUE(state);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !state || state->headerState() == shown; }, kWaitMs))
            << "the indicator shows " << (state ? state->headerText().toStdString() : "nothing: its list went away");
        EXPECT_EQ(state->headerText(), text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !state || state->headerState() == Header::Idle; }, kWaitMs));
    }

    std::pair<app::RefreshIndicatorStyle, app::RefreshIndicatorStyle> savedStyles;
    QQuickWindow *window = nullptr;
    std::unique_ptr<QmlWarningCollector> warnings;
};

} // namespace

TEST_F(PullRefreshPagesTest, APullEndsWhenItsLoadEndsDoneOrFailed)
{
    const QString done = QStringLiteral("刷新完成");
    const QString failed = app::RefreshIndicatorStyle::componentHeader().failedText;
    for (const PullPage &page : pullPages()) {
        SCOPED_TRACE(page.name);
        HeldItem list(shownList(open(page)));
        ASSERT_TRUE(found(list.get(), QStringLiteral("the pull-to-refresh list")));
        const FakeHttpReply taken = answers.value(page.load);

        if (page.endsAtOnce) {
            answer(page.load, taken.heldBack());
            ASSERT_TRUE(list.stillThere());
            ASSERT_NO_FATAL_FAILURE(pullDown(list.get()));
            ASSERT_TRUE(list.stillThere());
            const auto *state = list->property("refreshState").value<RefreshListState *>();
            ASSERT_NE(state, nullptr);
            EXPECT_EQ(state->headerState(), Header::Done);
            EXPECT_EQ(state->headerText(), done);
            ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount(page.load) == 1; }, kWaitMs));
            answer(page.load, taken);
            server.release(page.load);
            expectEnd(list, Header::Done, done);
            continue;
        }

        pullWhileHeld(list, page, taken, page.route.mid(1) + QStringLiteral("-pulled"));
        expectEnd(list, Header::Done, done);
        ASSERT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));

        // A load the server refuses ends the pull with the list's failure text.
        pullWhileHeld(list, page, envelope({}, 1));
        expectEnd(list, Header::Failed, failed);
        answer(page.load, taken);
        ASSERT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
    }
}
