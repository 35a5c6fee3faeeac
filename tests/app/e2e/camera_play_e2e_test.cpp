// The camera page against the simulator's camera room: opened as the vehicle page opens it, a
// play button starts a camera, the camera joins the room and its tile plays the video; leaving
// the page leaves the room. The camera page of a vehicle driving its trip polls its speed and
// shows it.
#include "e2e_fixture.h"

#include "data/models/vehicle_models.h"
#include "modules/camera_play/controllers/remote_video_player_state.h"
#include "rtc_video/native/rtc_video_view_item.h"

#include <QJsonArray>

using e2e::AppE2E;
using pagekit::Navigator;

namespace {

using CameraPlayE2E = AppE2E;

} // namespace

TEST_F(CameraPlayE2E, APlayButtonStartsACameraWhoseTilePlaysAndLeavingLeavesTheRoom)
{
    ASSERT_NO_FATAL_FAILURE(logIn("13800000002", QStringLiteral("/TenantModeTabView")));
    const QJsonObject vehicle = sim->control(QStringLiteral("vehicle-info"), {{"vehicleId", 301}}).toObject();
    Navigator::instance().toNamed(
        QStringLiteral("/camera-play"),
        {{QStringLiteral("vehicle"), QVariant::fromValue(app::VehicleModel::fromJson(vehicle))}});
    ASSERT_TRUE(waitForRoute(QStringLiteral("/camera-play")));
    QPointer<QQuickItem> page = topItem();
    ASSERT_NE(page, nullptr);
    app::RemoteVideoPlayerPageState *state = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (state = page->findChild<app::RemoteVideoPlayerPageState *>()); }, kWaitMs));
    ASSERT_EQ(state->tiles().size(), 3);
    const auto room = [] { return sim->control(QStringLiteral("rtc-room"), {{"vehicleId", 301}}).toObject(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return room().value("viewers").toArray().size() == 1; }, kWaitMs));
    EXPECT_EQ(room().value("viewers").toArray().at(0).toObject().value("displayName").toString(),
              QStringLiteral("app_")
                  + pagekit::Container::instance().find<app::UserService>()->currentUser().name.value_or(QString()));
    EXPECT_EQ(e2e::textOf(pageItem("speedText")), QStringLiteral(" 0.0 km/h"));

    // The second tile's button starts the rear camera; it fills the first tile.
    tap(e2e::pageChild(pageItem("tile1"), QStringLiteral("playButton")));
    const auto firstVideo = [&]() -> plugins::rtc_video::RtcVideoViewItem * {
        QQuickItem *view = e2e::pageChild(pageItem("tile0"), QStringLiteral("video"));
        return view ? qobject_cast<plugins::rtc_video::RtcVideoViewItem *>(
                   view->property("nativeItem").value<QQuickItem *>())
                    : nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstVideo() && firstVideo()->isPlaying(); }, kWaitMs));
    EXPECT_EQ(firstVideo()->boundUser(), QStringLiteral("30102"));
    const quint64 frames = firstVideo()->frameCount();
    // The video is looked up afresh at each poll: a wait that finds none goes on and fails at its end.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto *video = firstVideo();
            return video && video->frameCount() > frames + 3;
        },
        kWaitMs));
    EXPECT_EQ(room().value("members").toArray().at(0).toObject().value("extraInfo").toString(), QStringLiteral("rear"));
    shot(QStringLiteral("camera-play-rear"));

    tap(pageItem("leading"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return room().value("viewers").toArray().isEmpty(); }, kWaitMs));

    // 无人车02 drives its trip: the speed poll asks for it every second and the badge shows the
    // simulator's speed along the leg.
    const QJsonObject driving = sim->control(QStringLiteral("vehicle-info"), {{"vehicleId", 302}}).toObject();
    Navigator::instance().toNamed(
        QStringLiteral("/camera-play"),
        {{QStringLiteral("vehicle"), QVariant::fromValue(app::VehicleModel::fromJson(driving))}});
    ASSERT_TRUE(waitForRoute(QStringLiteral("/camera-play")));
    const QString speedPath = app::RemoteVideoPlayerPageState::kSpeedPath;
    const int polls = e2e::requestCount(sim, speedPath);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return e2e::textOf(pageItem("speedText")) == QStringLiteral(" 28.8 km/h"); }, kWaitMs))
        << e2e::textOf(pageItem("speedText")).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return e2e::requestCount(sim, speedPath) >= polls + 2; }, kWaitMs));
    EXPECT_EQ(e2e::lastQuerySentTo(sim, speedPath), (QJsonObject{{"vehicleId", "302"}}));
    shot(QStringLiteral("camera-play-speed"));
    tap(pageItem("leading"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));
    // The poll ends with the page.
    const int afterLeaving = e2e::requestCount(sim, speedPath);
    QTest::qWait(1500);
    EXPECT_LE(e2e::requestCount(sim, speedPath), afterLeaving + 1);
    ASSERT_NO_FATAL_FAILURE(logOut());
}
