// The two map pages on the real map view, offscreen: the cover lifts, the pins and the line are
// drawn, the correction page's zoom stays at 14 or more; rendered to PNG for review by eye.
#include "order_pages_fixture.h"

#include "map_view/native/map_view_item.h"
#include "map_view/native/map_view_plugin.h"
#include "modules/correct_location/controllers/correct_location_controller.h"
#include "modules/order_location_map/controllers/order_location_map_controller.h"

using pagekit::Navigator;
using plugins::map_view::MapViewItem;

namespace {

// Puts the real map view behind the pages and finds its item by type, so the tests can compare
// what the controller holds with what the map has received.
class OrderMapsRenderTest : public orderpagestest::OrderPagesFixture
{
protected:
    // Runs once for the whole suite, before the first page is opened, so the plugin is in place
    // when a map view is requested.
    static void SetUpTestSuite()
    {
        // Static, because the plugin receives its address and the registrar must still exist after
        // this function returns.
        static toolkit::PluginRegistrar registrar(QStringLiteral("MapViewPlugin"),
                                                  &toolkit::Binding::ensureInitialized().platformMessenger());
        MapViewPlugin::registerWithRegistrar(&registrar);
    }

    // Null while the page or its native item is not there yet. The tests therefore wait for a
    // non-null result before they use mapItem() in later conditions.
    MapViewItem *mapItem() const
    {
        QQuickItem *map = find("map");
        return map ? qobject_cast<MapViewItem *>(findNative(map)) : nullptr;
    }

    // Searches depth first and returns the first MapViewItem below the given item. The starting
    // item itself is not tested, and it must not be null.
    static QQuickItem *findNative(QQuickItem *under)
    {
        for (QQuickItem *child : under->childItems()) {
            if (qobject_cast<MapViewItem *>(child))
                return child;
            if (QQuickItem *found = findNative(child))
                return found;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(OrderMapsRenderTest, CorrectionPageOnTheRealMap)
{
    Navigator::instance().toNamed(QStringLiteral("/correct-location"),
                                  {{QStringLiteral("location"), location(39.9965, 116.4703)},
                                   {QStringLiteral("taskModel"), QVariant::fromValue(task(900005))}});
    frame();
    auto *page = pagekit::Container::instance().find<app::CorrectLocationController>().get();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mapItem() != nullptr; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->showMask() && page->markers().size() == 1; }, kWaitMs));
    // The controller's marker list and the item's markers are separate states: the first can be
    // complete before the second has caught up, so each gets its own wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mapItem()->markerCount() == 1; }, kWaitMs));
    EXPECT_EQ(mapItem()->renderFps(), 60);
    EXPECT_GE(mapItem()->zoomRange().min, 14);
    // Asked for less, the map stays at 14.
    page->mapController()->moveCamera({plugins::map_view::LatLng(39.9965, 116.4703), 10, 0, 0}, false);
    // The small tolerance allows for rounding in the zoom, so a value a hair under 14 still counts
    // as 14.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mapItem()->camera().zoom >= 14 - 1e-9; }, kWaitMs));
    // The wait above can succeed at once, with the zoom from before the request. This pause gives
    // the request for 10 time to take effect before the second check.
    QTest::qWait(200);
    EXPECT_GE(mapItem()->camera().zoom, 14 - 1e-9);
    EXPECT_FALSE(find("cover")->isVisible());
    render(QStringLiteral("correct-location-real-map"));
}

TEST_F(OrderMapsRenderTest, LocationMapOnTheRealMap)
{
    Navigator::instance().toNamed(QStringLiteral("/order-location-map"),
                                  {{QStringLiteral("location"), location(39.9965, 116.4703)},
                                   {QStringLiteral("finalLocation"), location(39.9972, 116.4731)}});
    frame();
    auto *page = pagekit::Container::instance().find<app::OrderLocationMapController>().get();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mapItem() != nullptr; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->showMask(); }, kWaitMs));
    // Without a finished position, the order's location and the delivery location give two markers
    // and the one line between them.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return mapItem()->markerCount() == 2 && mapItem()->polylineCount() == 1; }, kWaitMs));
    EXPECT_FALSE(find("cover")->isVisible());
    QTest::qWait(600); // the animated camera move
    render(QStringLiteral("order-location-map-real-map"));
}
