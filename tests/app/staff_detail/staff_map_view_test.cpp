// The rider and butler map pages loaded offscreen in the app root with the real map view: their
// bars, legends and sheet rows, the dispatch panel's countdown, the mask lifting, the butler's
// communities entry, and renderings with a plan on the map for review by eye.
#include "staff_detail_fixture.h"

#include "support/text_fit.h"
#include "support/ui_steps.h"

#include "map_view/map_view_channel.h"
#include "map_view/native/map_view_plugin.h"
#include "modules/butler_detail/views/butler_detail_view.h"
#include "modules/rider_detail_with_map/views/rider_detail_with_map_view.h"
#include "toolkit/binding.h"
#include "toolkit/platform_views.h"
#include "toolkit/plugin_registry.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

using namespace staffdetail;
using pagekit::Navigator;

namespace {

// Five stops: four deliveries with an order id, each with a different scheduleType, and one
// pick-up that has neither. The longitude key is "lon" here, while the location in the user detail
// uses "lng".
const QByteArray kPlan = R"({"code":0,"data":{"missionPlanVOS":[
 {"missionPlanType":"DELIVERY","lat":39.9935,"lon":116.4725,"orderId":11,"title":"望京花园2号楼","distance":420,"scheduleType":1},
 {"missionPlanType":"DELIVERY","lat":39.9962,"lon":116.4758,"orderId":12,"title":"望京西园3号楼","distance":510,"scheduleType":2},
 {"missionPlanType":"PICK","lat":39.9990,"lon":116.4712,"title":"望京站","distance":640},
 {"missionPlanType":"DELIVERY","lat":40.0010,"lon":116.4690,"orderId":13,"title":"花家地","distance":300,"scheduleType":4},
 {"missionPlanType":"DELIVERY","lat":40.0025,"lon":116.4740,"orderId":14,"title":"南湖","distance":1200,"scheduleType":3}]}})";

// Unlike the map-less pages, these load data on opening, so the replies are in place before a page
// opens and each test waits for its markers.
class StaffMapViewTest : public StaffDetailFixture
{
protected:
    void SetUp() override
    {
        StaffDetailFixture::SetUp();
        // The view type registry is shared by the whole process. Only the first test registers the
        // plugin; later ones find the type already there.
        if (!toolkit::PlatformViewRegistry::instance().hasViewType(QString::fromLatin1(plugins::map_view::kViewType))) {
            // Static, so the registrar lives on with the registration after this test's fixture is
            // gone.
            static toolkit::PluginRegistrar registrar(QStringLiteral("MapViewPlugin"),
                                                      &toolkit::Binding::ensureInitialized().platformMessenger());
            MapViewPlugin::registerWithRegistrar(&registrar);
        }
        // The communityCount of 3 is what the butler page shows as "3个".
        answer(
            "/user/detail",
            FakeHttpReply::json(R"({"code":0,"data":{"communityCount":3,"location":{"lat":39.9905,"lng":116.4700}}})"));
        answer("/shop/user/mission_plan", FakeHttpReply::json(kPlan));
    }

    // Puts a view of type V in place of all routes, with `person` under `key`, and leaves the
    // window and page in members because the ASSERT macros only work in a function returning void.
    template <class V>
    void open(const char *key, const app::RiderModelPtr &person)
    {
        auto &binding = toolkit::Binding::ensureInitialized();
        // The window outlives the fixture, so only the first test in the process starts the app
        // root.
        if (!binding.window()) {
            ASSERT_NE(binding.runApp(QUrl(QStringLiteral("qrc:/qt/qml/App/AppRoot.qml"))), nullptr);
        }
        window = binding.window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        Navigator::instance().offAll(pagekit::builder<V>(), {{QString::fromLatin1(key), QVariant::fromValue(person)}},
                                     pagekit::RouteOptions::of(pagekit::Route::Transition::None));
        binding.notifyFrameSwapped();
        page = Navigator::instance().topRoute()->view()->item();
        ASSERT_NE(page, nullptr);
        // A page item may be created before it joins the window; taps and pictures need it there
        // and visible.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->window() == window && page->isVisible(); }, kWaitMs));
        binding.notifyFrameSwapped();
    }

    // A null `under` means the whole page.
    [[nodiscard]] QQuickItem *find(const QString &name, QQuickItem *under = nullptr) const
    {
        return findItem(under ? under : page, name);
    }
    [[nodiscard]] QString textOf(const QString &row, const QString &child = QStringLiteral("value")) const
    {
        QQuickItem *item = find(child, find(row));
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    // Keeps the order in which the items are found, so the legend checks cover the order of the
    // entries too.
    [[nodiscard]] QStringList textsOf(const QString &name) const
    {
        QStringList out;
        for (QQuickItem *item : findAllItems(page, name))
            out.append(item->property("text").toString());
        return out;
    }

    QQuickWindow *window = nullptr;
    QQuickItem *page = nullptr;
};

// The state began 300 s before the pinned clock and the window ends 300 s after it, hence "5分".
// The butler tests use the same model, since the butler page takes a RiderModelPtr as well.
app::RiderModelPtr namedRider(const QString &name)
{
    auto p = std::make_shared<app::RiderModel>();
    p->id = 7;
    p->name = name;
    p->mobile = QStringLiteral("13900000007");
    p->workingState = 4;
    p->workingStateTime = 1'797'386'400 - 300;
    p->maxOrderCount = 10;
    p->maxTransferCount = 2;
    p->transferCount = 1;
    p->waitingEndTime = 1'797'386'400 + 300;
    return p;
}

} // namespace

TEST_F(StaffMapViewTest, RiderMapPageShowsItsBarsPanelLegendAndRows)
{
    open<app::RiderDetailWithMapView>("rider", namedRider(QStringLiteral("张骑手")));
    // The controller belongs to the view on top, so it is fetched after open() has replaced the
    // routes.
    auto *controller =
        qobject_cast<app::RiderDetailWithMapView *>(Navigator::instance().topRoute()->view())->controller();
    // The markers come from replies and finished pictures, so their number grows over several
    // turns of the event loop; reaching it shows that the plan has been drawn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->markerList().size() >= 9; }, kWaitMs));
    EXPECT_EQ(find("title", find("topBar"))->property("text").toString(), "骑手详情");
    EXPECT_EQ(find("offlineButton")->property("text").toString(), "强制下线");
    EXPECT_EQ(textOf("dispatchPanel", "countdownLabel"), "剩余派单时间   ");
    EXPECT_EQ(textOf("dispatchPanel", "countdownText"), "5分");
    EXPECT_EQ(textsOf("legendText"), (QStringList{"自动", "手动", "转单"}));
    EXPECT_EQ(textOf("roleRow"), "骑手");
    EXPECT_EQ(textOf("orderLimitRow"), "10单");
    // Two allowed minus one used leaves 1.
    EXPECT_EQ(textOf("transferLimitRow"), "2单  剩余1单");
    // Order limit 10 on this page: the grey plus stays, inert.
    EXPECT_TRUE(find("plus", find("orderLimit"))->isVisible());
    // The picture is taken only after the mask has lifted, or it would show the mask in place of
    // the map.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !find("mask")->isVisible(); }, 3000));
    render("rider_detail_with_map.png");
}

TEST_F(StaffMapViewTest, ButlerMapPageShowsItsRowsAndOpensTheCommunities)
{
    open<app::ButlerDetailView>("butler", namedRider(QStringLiteral("黄管家")));
    auto *controller = qobject_cast<app::ButlerDetailView *>(Navigator::instance().topRoute()->view())->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->markerList().size() >= 6; }, kWaitMs));
    EXPECT_EQ(find("title", find("topBar"))->property("text").toString(), "管家详情");
    // Four entries in the butler's own order, against three on the rider page.
    EXPECT_EQ(textsOf("legendText"), (QStringList{"站点", "改派", "自动", "转单"}));
    EXPECT_EQ(textOf("roleRow"), "管家");
    EXPECT_EQ(textOf("communityRow"), "3个");
    EXPECT_EQ(find("count", find("orderLimit"))->property("color").value<QColor>(), QColor("#2554E9"));
    // The model does carry a waiting end time, so the panel is missing because this page has none,
    // not for lack of data.
    EXPECT_EQ(find("dispatchPanel"), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !find("mask")->isVisible(); }, 3000));
    render("butler_detail.png");
    // The entry opens a route of its own; the wait covers the time until the navigator reports it
    // as current.
    tap(find("openCommunities"));
    EXPECT_TRUE(QTest::qWaitFor([] { return Navigator::instance().currentRoute() == "/CommunitiesView"; }, kWaitMs));
}

TEST_F(StaffMapViewTest, ALongNameEndsBeforeTheStateTagAndThePhoneIcon)
{
    // A real name's length, and one the server would have to be cut for.
    for (const int length : {30, 1000}) {
        SCOPED_TRACE(length);
        // Repeats a three character name once more than length / 3 and cuts it to size: 30 gives
        // 11 copies, 33 characters, cut to 30; 1000 gives 334 copies, 1002 characters, cut to
        // 1000.
        open<app::ButlerDetailView>("butler",
                                    namedRider(QStringLiteral("褚管家").repeated(length / 3 + 1).left(length)));
        // The sheet opens from below the window: wait until its header is wholly on screen.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Looked up again on every try, as the header may not exist yet. Its lower edge
                // has to lie within the window's height.
                QQuickItem *header = find("header");
                return header && header->mapToScene(QPointF(0, header->height())).y() <= window->height();
            },
            kWaitMs));
        EXPECT_EQ(textFitFaultsAtRest([&] { return find("header"); }), QStringList());
        QQuickItem *name = find("name", find("header"));
        QQuickItem *phone = find("phoneButton", find("header"));
        // Both items are dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(name && phone);
        // Even the 30 character name doesn't fit, so both lengths go through the cutting.
        EXPECT_TRUE(name->property("truncated").toBool());
        // Compares the name's right edge with the icon's left edge in scene coordinates, since the
        // two may have different parents.
        EXPECT_LT(name->mapToScene(QPointF(name->width(), 0)).x(), phone->mapToScene(QPointF(0, 0)).x());
        render(QStringLiteral("butler_detail_long_name_%1.png").arg(length));
    }
}
