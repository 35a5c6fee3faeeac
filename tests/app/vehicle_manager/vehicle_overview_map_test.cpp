// The overview map of the shop's vehicles through the map view's recording stand-in: icons by
// working state, no marker for a vehicle without a location, 0 for a missing coordinate, the
// camera on the first vehicle on every load, an empty list clearing the markers, failures
// keeping everything, and the map released when the page closes.
#include "vehicle_manager_fixture.h"

#include "map_view/map_view_channel.h"
#include "modules/third_vehicle_list/views/third_vehicle_list_view.h"
#include "modules/vehicle_overview_map/controllers/vehicle_overview_map_controller.h"
#include "modules/vehicle_overview_map/views/vehicle_overview_map_view.h"
#include "pagekit/navigator.h"
#include "support/recording_map_view.h"

#include <QPointer>

using namespace vehiclemanager;
using app::VehicleOverviewMapController;
using testing_support::RecordingMapView;
namespace mv = plugins::map_view;

namespace {

// The controller's own path is used, so the canned answers and the request counts below follow
// whatever path it loads from.
const QString kMapPath = VehicleOverviewMapController::kPath;

// A JSON null `state` leaves the key out altogether, which is how vehicle 7 below comes to have no
// workingState. The name follows the id: placed(1, ...) is "车1".
QJsonObject placed(int id, const QJsonValue &state, double lat, double lng)
{
    QJsonObject o{
        {"id", id}, {"name", QStringLiteral("车%1").arg(id)}, {"location", QJsonObject{{"lat", lat}, {"lng", lng}}}};
    if (!state.isNull())
        o.insert("workingState", state);
    return o;
}

// Only "vehicles" is filled in; the code stays at envelope's default of 0, the accepted case.
FakeHttpReply mapVehiclesReply(const QJsonArray &vehicles)
{
    return envelope(QJsonObject{{"vehicles", vehicles}});
}

class VehicleOverviewMapTest : public VehicleManagerFixture
{
protected:
    /// Opens the page above the list and reports its map created; waits for the first load.
    void open(const QJsonArray &vehicles)
    {
        // The answer has to be in place before the list page opens, because that page asks for it
        // too.
        answer(kMapPath, mapVehiclesReply(vehicles));
        showRoot();
        auto *list = showPage<app::ThirdVehicleListView>();
        ASSERT_NE(list, nullptr);
        // The list below loads from the same path; let its load finish first so that it is not
        // counted as the map's.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->controller()->count() == vehicles.size(); }, kWaitMs));
        // Pushed with `to`, not offAll, so that the list stays underneath and back() has a page to
        // return to.
        pagekit::Navigator::instance().to(pagekit::builder<app::VehicleOverviewMapView>());
        auto *view = qobject_cast<app::VehicleOverviewMapView *>(pagekit::Navigator::instance().topRoute()->view());
        ASSERT_NE(view, nullptr);
        controller = view->controller();
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.lastViewId() != 0; }, kWaitMs));
        viewId = recorder.lastViewId();
        // Cleared before the map is reported created: from here on, one request means the page's
        // own first load.
        server.clearRequests();
        recorder.sendCreated(viewId);
        ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(kMapPath).size() == 1; }, kWaitMs));
        // The request count rises when the server receives the request, before the page has
        // handled the reply; this wait covers that gap.
        QTest::qWait(150);
    }

    /// Loads again through the refresh button, answered with `reply`.
    void refreshWith(FakeHttpReply reply)
    {
        answer(kMapPath, std::move(reply));
        // Emptied so that cameraMoves() afterwards counts this load alone. Requests are not
        // emptied, hence the comparison with `before`.
        recorder.clear();
        const auto before = requestsTo(kMapPath).size();
        tap(findItem(topItem(), "refreshButton"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(kMapPath).size() > before; }, kWaitMs));
        // A fixed wait, because a refused reply changes nothing on the page that could be waited
        // for.
        QTest::qWait(200);
    }

    QList<RecordingMapView::Call> cameraMoves() const { return recorder.calls(QLatin1String(mv::kMoveCamera)); }

    RecordingMapView recorder;
    VehicleOverviewMapController *controller = nullptr;
    int viewId = 0;
};

} // namespace

// Calls the static conversion directly, without page or server, so each vehicle's marker can be
// checked by its index.
TEST_F(VehicleOverviewMapTest, MarkerPerPlacedVehicleWithItsStateIconCentredAndNamed)
{
    // Half a location each way: `noLat` has just a longitude, `nameless` just a latitude and
    // neither name nor state. `nowhere` has no location object at all.
    QJsonObject noLat{{"id", 9}, {"name", "缺纬度"}, {"workingState", 4}, {"location", QJsonObject{{"lng", 116.5}}}};
    QJsonObject nowhere{{"id", 10}, {"name", "无位置"}, {"workingState", 1}};
    QJsonObject nameless{{"id", 11}, {"location", QJsonObject{{"lat", 39.9}}}};
    const QList<app::VehicleModel> vehicles = [&] {
        QList<app::VehicleModel> out;
        for (const QJsonObject &o : {placed(1, 0, 39.99, 116.47), placed(2, 1, 39.98, 116.46),
                                     placed(3, 4, 39.97, 116.45), placed(4, 5, 39.96, 116.44), placed(5, 2, 1, 2),
                                     placed(6, 6, 1, 2), placed(7, QJsonValue::Null, 1, 2), noLat, nowhere, nameless})
            out.append(app::VehicleModel::fromJson(o));
        return out;
    }();
    // Ten vehicles go in and `nowhere`, the ninth, is skipped, so `nameless` moves up from index 9
    // to 8 while `noLat` stays at 7.
    const auto markers = VehicleOverviewMapController::markersFor(vehicles);
    ASSERT_EQ(markers.size(), 9); // the vehicle without a location is left off
    const QStringList icons = [&] {
        QStringList out;
        for (const auto &m : markers)
            out.append(m.icon.toVariant().toMap().value("asset").toString().section('/', -1));
        return out;
    }();
    // States 1, 4 and 5 have icons of their own; 0, 2, 6 and a missing state share the plain one.
    // Index 7 is `noLat`, whose state 4 still counts although its latitude is missing.
    EXPECT_EQ(icons, (QStringList{"vehicle_marker.png", "v_marker_free.png", "v_marker_delivering.png",
                                  "v_marker_return.png", "vehicle_marker.png", "vehicle_marker.png",
                                  "vehicle_marker.png", "v_marker_delivering.png", "vehicle_marker.png"}));
    for (const auto &m : markers)
        EXPECT_EQ(m.anchor, QPointF(0.5, 0.5));
    EXPECT_EQ(markers[0].title, "车1");
    EXPECT_EQ(markers[7].position, mv::LatLng(0, 116.5));
    EXPECT_EQ(markers[8].position, mv::LatLng(39.9, 0));
    EXPECT_EQ(markers[8].title, "");
}

TEST_F(VehicleOverviewMapTest, EveryLoadMovesTheCameraToTheFirstVehicleFailuresKeepEverything)
{
    open({placed(1, 1, 39.99, 116.47), placed(2, 4, 39.98, 116.46)});
    ASSERT_EQ(controller->markers().size(), 2);
    EXPECT_EQ(controller->count(), 2);
    EXPECT_EQ(textsOf(topItem(), "countLine"), QStringList{"共 2 辆"});
    EXPECT_EQ(textsOf(topItem(), "title"), QStringList{"望京配送站"});
    // open() does not empty the recorder, so this covers everything since the page appeared: the
    // first load moved the camera exactly once.
    ASSERT_EQ(cameraMoves().size(), 1);
    const QVariantMap position = cameraMoves()[0].arguments;
    EXPECT_DOUBLE_EQ(position.value("target").toMap().value("lat").toDouble(), 39.99);
    EXPECT_DOUBLE_EQ(position.value("target").toMap().value("lng").toDouble(), 116.47);
    EXPECT_DOUBLE_EQ(position.value("zoom").toDouble(), 12);
    EXPECT_TRUE(position.value("animated").toBool());
    render("vehicle_overview_map.png");

    struct Step
    {
        const char *name;
        FakeHttpReply reply;
        int markers;
        int moves;
    };
    // The steps run in order on one page and build on each other: "refused" expects the 2 markers
    // left by the step before it. In the third step vehicle 5 comes first without a location, so
    // the camera stays put even though vehicle 2 gets a marker.
    const Step steps[] = {
        {"refresh: the camera comes back", mapVehiclesReply({placed(1, 1, 39.99, 116.47), placed(2, 4, 39.98, 116.46)}),
         2, 1},
        {"refused", envelope({}, 4001), 2, 0},
        {"first vehicle without a location: no camera move",
         mapVehiclesReply({QJsonObject{{"id", 5}}, placed(2, 4, 39.98, 116.46)}), 1, 0},
        {"empty list: no markers, camera stays", mapVehiclesReply({}), 0, 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        refreshWith(s.reply);
        EXPECT_EQ(controller->markers().size(), s.markers);
        EXPECT_EQ(cameraMoves().size(), s.moves);
    }
    // textsOf skips invisible items, so an empty result means the count line is hidden or gone,
    // not that it reads 0.
    EXPECT_TRUE(textsOf(topItem(), "countLine").isEmpty());

    // Closing releases the map; a reply arriving after that changes nothing.
    answer(kMapPath, mapVehiclesReply({placed(1, 1, 39.99, 116.47)}).delayed(300ms));
    // Closing the page may destroy the controller while its reply is still under way; the QPointer
    // then turns null instead of dangling.
    QPointer<VehicleOverviewMapController> closing(controller);
    closing->getData(false);
    // Long enough for the request to go out, well short of the 300 ms the reply takes, so the page
    // closes in between.
    QTest::qWait(50);
    pagekit::Navigator::instance().back();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.calls(QLatin1String(mv::kDispose)).isEmpty(); }, kWaitMs));
    // Outlasts what is left of the delayed reply, about 250 ms.
    QTest::qWait(500);
    // Either outcome is accepted. A controller that still lives must keep the 0 from the empty
    // list and not take the late reply's one vehicle.
    if (closing) {
        EXPECT_EQ(closing->count(), 0);
    }
}

TEST_F(VehicleOverviewMapTest, TheMapHasItsZoomRangeOwnPositionLayerAndNoGestures)
{
    open({placed(1, 1, 39.99, 116.47)});
    const auto options = recorder.calls(QLatin1String(mv::kOptions));
    ASSERT_FALSE(options.isEmpty());
    // The latest options are the ones in force if the page sent them more than once.
    const QVariantMap o = options.last().arguments;
    EXPECT_EQ(o.value("minZoom").toDouble(), 5);
    EXPECT_EQ(o.value("maxZoom").toDouble(), 25);
    EXPECT_FALSE(o.value("rotateGestures").toBool());
    EXPECT_FALSE(o.value("tiltGestures").toBool());
    EXPECT_TRUE(o.value("myLocationEnabled").toBool());
    // The picture's name sits somewhere inside nested options, so the whole map is searched as
    // JSON text and not by key.
    EXPECT_TRUE(QJsonDocument::fromVariant(o).toJson().contains("st_master_avatar.png"));
}
