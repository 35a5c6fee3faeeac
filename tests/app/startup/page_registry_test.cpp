// The registry through which pages open each other by constant: every page of the route table
// is in it under its view's name, a push by constant is the direct push of that view, and a
// page's controller is removed or withdrawn by the page's constant.
#include "modules/home/controllers/home_controller.h"
#include "modules/home/views/home_view.h"
#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "routes/app_pages.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include <QSet>
#include <gtest/gtest.h>

using app::PageRegistry;
using app::PageRoutes;
using pagekit::Container;
using pagekit::Navigator;

namespace {

// The navigator and the container are single instances for the whole process. Resetting both
// before and after each test keeps open pages and registered controllers from reaching the next
// one.
class PageRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Navigator::instance().reset();
        Container::instance().reset();
    }
    void TearDown() override
    {
        Navigator::instance().reset();
        Container::instance().reset();
    }
};

} // namespace

TEST_F(PageRegistryTest, HasEveryPageOfTheTableUnderItsViewsName)
{
    const QStringList routes = PageRegistry::routes();
    EXPECT_EQ(routes.size(), app::AppPages::routes().size());
    // A set drops repeated names, so equal sizes mean that no two pages share a constant.
    EXPECT_EQ(QSet<QString>(routes.begin(), routes.end()).size(), routes.size());
    for (const QString &route : routes) {
        EXPECT_TRUE(route.startsWith('/')) << route.toStdString();
        EXPECT_TRUE(route.endsWith("View")) << route.toStdString();
    }
    // The names the remote-control pages and the push handling rely on.
    EXPECT_EQ(PageRoutes::kThirdVehicleInfo, "/ThirdVehicleInfoView");
    EXPECT_EQ(PageRoutes::kVehicleControl, "/VehicleControlView");
    EXPECT_EQ(PageRoutes::kOrderDetail, "/OrderDetailView");
    // The constant is a slash and the view's class name, so the doubled "View" is right here and
    // must not be shortened.
    EXPECT_EQ(PageRoutes::kSplashView, "/SplashViewView");
    for (const QString &route : {PageRoutes::kThirdVehicleInfo, PageRoutes::kVehicleControl, PageRoutes::kOrderDetail,
                                 PageRoutes::kVehicleBleControl, PageRoutes::kVehicleBleControlNew, PageRoutes::kLogin,
                                 PageRoutes::kStatistics, PageRoutes::kMainTab, PageRoutes::kTenantModeTab})
        EXPECT_TRUE(PageRegistry::contains(route)) << route.toStdString();
    // Only these two are opened by their table name.
    EXPECT_EQ(PageRoutes::kInitial, "/splash-view");
    EXPECT_EQ(PageRoutes::kThirdVehicleInfoNamed, "/third-vehicle-info");
    // Table names and constants are separate sets of names: the initial route's table name is no
    // key of the registry.
    EXPECT_FALSE(PageRegistry::contains(PageRoutes::kInitial));
}

TEST_F(PageRegistryTest, APushByConstantCarriesTheConstantAndOnlyToOverPushesThePageOnTopAgain)
{
    auto &navigator = Navigator::instance();
    const pagekit::Result first = PageRegistry::to(PageRoutes::kHome);
    EXPECT_EQ(navigator.currentRoute(), PageRoutes::kHome);
    EXPECT_EQ(navigator.depth(), 1);
    // The result stays open as long as the page is shown.
    EXPECT_FALSE(first.isCompleted());
    ASSERT_NE(qobject_cast<app::HomeView *>(navigator.topRoute()->view()), nullptr);

    // Opening the page that is already on top is refused. The result comes back completed and
    // without a value, so a caller waiting on it is not left hanging.
    const pagekit::Result again = PageRegistry::to(PageRoutes::kHome);
    EXPECT_EQ(navigator.depth(), 1);
    EXPECT_TRUE(again.isCompleted());
    EXPECT_FALSE(again.hasValue());

    // The opener that stacks pushes the page over its own kind.
    const pagekit::Result over = PageRegistry::toOver(PageRoutes::kHome);
    EXPECT_EQ(navigator.depth(), 2);
    EXPECT_FALSE(over.isCompleted());
    EXPECT_EQ(navigator.previousRoute(), PageRoutes::kHome);
    ASSERT_NE(qobject_cast<app::HomeView *>(navigator.topRoute()->view()), nullptr);
}

TEST_F(PageRegistryTest, OffAndOffAllReplaceAsTheNavigatorDoes)
{
    auto &navigator = Navigator::instance();
    // The stack starts as home with a plain page above it. off replaces only the top, so the depth
    // stays 2 with home twice, and offAll then leaves a single home.
    navigator.to(pagekit::builder<app::HomeView>());
    navigator.to([] { return std::make_unique<pagekit::View>(); });
    PageRegistry::off(PageRoutes::kHome);
    EXPECT_EQ(navigator.depth(), 2);
    EXPECT_EQ(navigator.currentRoute(), PageRoutes::kHome);
    PageRegistry::offAll(PageRoutes::kHome);
    EXPECT_EQ(navigator.depth(), 1);
    EXPECT_EQ(navigator.currentRoute(), PageRoutes::kHome);
}

TEST_F(PageRegistryTest, RemovesAndWithdrawsAPagesControllerByItsConstant)
{
    auto &container = Container::instance();
    PageRegistry::to(PageRoutes::kHome);
    ASSERT_TRUE(container.isRegistered<app::HomeController>());
    // Removing reports whether there was something to remove: true the first time, false once the
    // controller is gone.
    EXPECT_TRUE(PageRegistry::removeController(PageRoutes::kHome));
    EXPECT_FALSE(container.isRegistered<app::HomeController>());
    EXPECT_FALSE(PageRegistry::removeController(PageRoutes::kHome));

    // The home page is still on top although its controller was removed, and a push of the same
    // constant would be refused. The reset lets the next push create a new page and controller.
    Navigator::instance().reset();
    PageRegistry::to(PageRoutes::kHome);
    // Holding the pointer lets the test ask for the closed state after the container and the page
    // have let go of the controller.
    const auto shown = container.find<app::HomeController>();
    // Unlike a removal, withdrawing only takes the controller out of the container. It is closed
    // later, when its page leaves the navigator.
    EXPECT_TRUE(PageRegistry::withdrawController(PageRoutes::kHome));
    EXPECT_FALSE(container.isRegistered<app::HomeController>());
    // The page that holds the withdrawn controller keeps it open.
    EXPECT_FALSE(shown->isClosed());
    Navigator::instance().reset();
    EXPECT_TRUE(shown->isClosed());
}

// The caller gets the view itself, and the navigator's stack stays empty.
TEST_F(PageRegistryTest, MakesAViewWithoutPushingIt)
{
    const auto view = PageRegistry::makeView(PageRoutes::kHome);
    ASSERT_NE(qobject_cast<app::HomeView *>(view.get()), nullptr);
    EXPECT_EQ(Navigator::instance().depth(), 0);
}

// An unknown name is answered without a crash by each call: to gives a completed result and pushes
// nothing, makeView gives null and removeController false.
TEST_F(PageRegistryTest, AnUnknownRouteOpensNothing)
{
    const pagekit::Result result = PageRegistry::to(QStringLiteral("/NoSuchView"));
    EXPECT_TRUE(result.isCompleted());
    EXPECT_EQ(Navigator::instance().depth(), 0);
    EXPECT_EQ(PageRegistry::makeView(QStringLiteral("/NoSuchView")), nullptr);
    EXPECT_FALSE(PageRegistry::removeController(QStringLiteral("/NoSuchView")));
}
