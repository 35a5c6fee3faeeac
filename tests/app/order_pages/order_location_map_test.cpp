// "位置详情" with the map view's recording stand-in: markers, the line and the camera for every
// mix of the three locations.
#include "order_pages_fixture.h"

#include "map_view/map_view_channel.h"
#include "modules/order_location_map/controllers/order_location_map_controller.h"
#include "support/recording_map_view.h"

using app::OrderLocationMapController;
using pagekit::Navigator;
using plugins::map_view::LatLng;
using testing_support::RecordingMapView;

namespace {

using OrderLocationMapTest = orderpagestest::OrderPagesFixture;

// One expected entry of page->markers(), compared by its place in the list, so the order of the
// entries counts. The anchor is a fraction of the icon's size: {0.5, 1.0} sets the middle of the
// bottom edge on the position, {0.5, 0.5} the centre of the icon.
struct ExpectedMarker
{
    LatLng at;
    QString icon;
    QPointF anchor;
};

} // namespace

TEST_F(OrderLocationMapTest, MarkersLineAndCameraFollowTheLocationsGiven)
{
    // The three positions differ in both coordinates, so a marker, line end or camera that takes
    // the wrong one fails the comparison.
    const LatLng order(39.990, 116.470), finished(39.992, 116.473), delivery(39.995, 116.480);
    const QString finishedIcon = QStringLiteral("assets/public/finished_marker.png");
    const QString locationIcon = QStringLiteral("assets/public/location_icon.png");
    const QString deliveryIcon = QStringLiteral("assets/images/delivery_icon_lage.png");
    struct Case
    {
        const char *name;
        bool withOrder, withFinished, withDelivery;
        QList<ExpectedMarker> markers;
        QList<LatLng> line;
        LatLng camera;
    };
    const LatLng centre = OrderLocationMapController::kDefaultCentre;
    // The start is the finished position if there is one, else the order's location; the delivery
    // location follows if given. With all three, the order's own location is drawn nowhere. The
    // camera depends on the delivery location alone: without it the expected target is the default
    // centre, even when a start marker exists.
    const QList<Case> cases = {
        {"all three: the finished position starts",
         true,
         true,
         true,
         {{finished, finishedIcon, {0.5, 1.0}}, {delivery, deliveryIcon, {0.5, 1.0}}},
         {finished, delivery},
         delivery},
        {"no finished position: the order's location, centred",
         true,
         false,
         true,
         {{order, locationIcon, {0.5, 0.5}}, {delivery, deliveryIcon, {0.5, 1.0}}},
         {order, delivery},
         delivery},
        {"no delivery location: the default centre",
         true,
         true,
         false,
         {{finished, finishedIcon, {0.5, 1.0}}},
         {finished},
         centre},
        {"only the delivery location",
         false,
         false,
         true,
         {{delivery, deliveryIcon, {0.5, 1.0}}},
         {delivery},
         delivery},
        {"nothing", false, false, false, {}, {}, centre},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case keeps moves().first() and options.last() from seeing an
        // earlier case's calls. It has to exist before the page opens, because it takes the part
        // of the map view.
        RecordingMapView recorder;
        QVariantMap arguments;
        // A location that is not part of the case is left out of the arguments altogether, not
        // passed as an empty value.
        if (c.withOrder)
            arguments.insert(QStringLiteral("location"), location(order.latitude(), order.longitude()));
        if (c.withFinished)
            arguments.insert(QStringLiteral("finishedLocation"), location(finished.latitude(), finished.longitude()));
        if (c.withDelivery)
            arguments.insert(QStringLiteral("finalLocation"), location(delivery.latitude(), delivery.longitude()));
        // Going back to the home page first removes the previous case's map page, so the
        // controller found below belongs to this case's arguments.
        Navigator::instance().offAll(pagekit::builder<app::HomeView>());
        frame();
        Navigator::instance().toNamed(QStringLiteral("/order-location-map"), arguments);
        frame();
        auto *page = pagekit::Container::instance().find<OrderLocationMapController>().get();
        ASSERT_NE(page, nullptr);
        // The id stays 0 until a view has been asked for, and sendCreated below needs the real
        // one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.lastViewId() != 0; }, kWaitMs));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !recorder.calls(QString::fromLatin1(plugins::map_view::kOptions)).isEmpty(); }, kWaitMs));
        const auto options = recorder.calls(QString::fromLatin1(plugins::map_view::kOptions));
        EXPECT_EQ(options.last().arguments.value("minZoom").toDouble(), 6);
        EXPECT_EQ(options.last().arguments.value("maxZoom").toDouble(), 24);
        // Checked before creation is reported: the mask has to cover the map until then.
        EXPECT_TRUE(page->showMask());
        recorder.sendCreated(recorder.lastViewId());
        // A function and not a stored list, so that each poll reads the calls recorded up to that
        // moment.
        const auto moves = [&] { return recorder.calls(QString::fromLatin1(plugins::map_view::kMoveCamera)); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return !moves().isEmpty(); }, kWaitMs));

        const auto markers = page->markers();
        // The sizes must match before the loop, since it uses one index for both lists.
        ASSERT_EQ(markers.size(), c.markers.size());
        for (int i = 0; i < markers.size(); ++i) {
            EXPECT_EQ(markers[i].position, c.markers[i].at) << i;
            EXPECT_EQ(markers[i].icon, plugins::map_view::MapBitmap::fromAsset(c.markers[i].icon)) << i;
            EXPECT_EQ(markers[i].anchor, c.markers[i].anchor) << i;
        }
        const auto lines = page->polylines();
        // There is one polyline in every case: two points with a start and a delivery, one point
        // with only one of them, and an empty line in the "nothing" case.
        ASSERT_EQ(lines.size(), 1);
        const auto line = lines.first();
        EXPECT_EQ(line.points, c.line);
        EXPECT_EQ(line.width, 7);
        EXPECT_TRUE(line.geodesic);
        EXPECT_EQ(line.color, QColor(0x08, 0x55, 0xF2));
        EXPECT_EQ(line.texture, plugins::map_view::MapBitmap::fromAsset(QStringLiteral("assets/public/texture.png")));
        const QVariantMap camera = moves().first().arguments;
        EXPECT_EQ(LatLng::fromMap(camera.value("target")), c.camera);
        EXPECT_EQ(camera.value("zoom").toDouble(), 18);
        EXPECT_TRUE(camera.value("animated").toBool());
        // The mask lifts some time after the camera call, so this is polled and not checked at
        // once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->showMask(); }, kWaitMs));
        if (c.withOrder && c.withFinished && c.withDelivery)
            render(QStringLiteral("order-location-map-recorded"));
    }
}
