// The camera page against the RTC stand-in joined to a scripted room: the room-event table, the
// tiles, binding the videos, the pings, disposal, the speed badge and the play buttons. Pictures
// go to $BOOTVANE_BIN_DIR/renders/vehicle_tools.
#include "vehicle_tools_fixture.h"

#include "modules/camera_play/controllers/camera_play_controller.h"
#include "modules/camera_play/controllers/remote_video_player_state.h"
#include "rtc_video/native/rtc_room_engine.h"
#include "rtc_video/native/rtc_video_plugin.h"
#include "rtc_video/native/rtc_video_view_item.h"
#include "rtc_video/rtc_video_channel.h"
#include "support/page_scene_test.h"
#include "toolkit/platform_views.h"

#include <QJsonArray>
#include <QPointer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

using app::RemoteVideoPlayerPageState;
using plugins::rtc_video::RtcRoomEngine;
using plugins::rtc_video::RtcVideoViewItem;
using namespace std::chrono_literals;

namespace {

/// A room service that plays a script: it takes one viewer and sends it the events a test asks
/// for, keeping every message the viewer sent.
class ScriptedRoom : public QObject
{
public:
    // Listens from construction on, so a fixture that holds the room as a member can hand its
    // url() to the engine in SetUp.
    ScriptedRoom()
        : m_server(QStringLiteral("room"), QWebSocketServer::NonSecureMode)
    {
        // Port 0 lets the system pick a free port, so runs side by side do not collide; url()
        // reads the chosen port back.
        m_server.listen(QHostAddress::LocalHost, 0);
        // There is one viewer slot: a later connection replaces m_viewer, and event() then talks
        // to the newer socket, while messages from both would still land in m_received.
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            m_viewer = m_server.nextPendingConnection();
            // Text that is not a JSON object is still recorded, as an empty object, and shows up
            // in ops() as an empty string.
            connect(m_viewer, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
                m_received.append(QJsonDocument::fromJson(text.toUtf8()).object());
            });
        });
    }
    [[nodiscard]] QUrl url() const
    {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1/__sim/rtc").arg(m_server.serverPort()));
    }
    // Sends one room event to the viewer. It dereferences m_viewer, so a viewer must have
    // connected first; openJoined() sees to that by waiting for the login. In these tests 300 with
    // {"data": 30102, "extra_info": "rear"} is a camera joining, 301 a member leaving and 103 the
    // room closing.
    void event(int number, const QJsonObject &params, const QString &kind = QStringLiteral("roomEventUpdate"))
    {
        const QJsonObject message{{"op", "event"}, {"kind", kind}, {"number", number}, {"params", params}};
        m_viewer->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
    /// The ops the viewer sent, in order.
    [[nodiscard]] QStringList ops() const
    {
        QStringList ops;
        for (const QJsonObject &m : m_received)
            ops.append(m.value("op").toString());
        return ops;
    }
    [[nodiscard]] QList<QJsonObject> received() const { return m_received; }
    // Runs the event loop until a login arrives, which also proves that m_viewer is set. Returns
    // false on timeout.
    bool waitForLogin()
    {
        return QTest::qWaitFor([this] { return ops().contains("login"); }, starttest::kWaitMs);
    }

private:
    QWebSocketServer m_server;
    // The server owns the sockets it hands out, so this is only a guarded reference that turns
    // null when the socket is deleted.
    QPointer<QWebSocket> m_viewer;
    QList<QJsonObject> m_received;
};

// The three backend calls behind the page: the room information, the polled speed, and the request
// a play button posts.
const QString kRtcPath = QStringLiteral("/veh_manager/get_camera_rtc_info");
const QString kSpeedPath = QStringLiteral("/veh_manager/get_vehicle_info_camera");
const QString kOpenPath = QStringLiteral("/veh_manager/open_camera_rtc");

/// Vehicle 301's room: front, rear (mirrored) and cabin cameras.
QJsonObject roomInfo(const QJsonArray &cameras = {})
{
    // An empty argument means the three default cameras, so this helper cannot describe a room
    // without cameras. The order of the list matters, because it decides the order of the tiles.
    QJsonArray list = cameras;
    if (list.isEmpty()) {
        list = {QJsonObject{{"type", "front"}, {"name", "前视"}, {"flip", false}},
                QJsonObject{{"type", "rear"}, {"name", "后视"}, {"flip", true}},
                QJsonObject{{"type", "cabin"}, {"name", "货箱"}, {"flip", false}}};
    }
    return {{"appId", "app-1"}, {"roomName", "veh_cam_301"}, {"token", "secret-token-xyz"}, {"cameraList", list}};
}

class CameraPlayTest : public apptest::ScenePageTest<vehicletoolstest::VehicleToolsFixture>
{
protected:
    void SetUp() override
    {
        VehicleToolsFixture::SetUp();
        // The registry is a process-wide singleton while SetUp runs once per test, so the static
        // makes the factory register only the first time.
        static const bool registered = toolkit::PlatformViewRegistry::instance().registerViewFactory(
            QString::fromLatin1(plugins::rtc_video::kViewType), RtcVideoPlugin::viewFactory());
        Q_UNUSED(registered);
        // A new engine per test, pointed at this test's own room, so call logs and listeners do
        // not carry over.
        engine = std::make_unique<RtcRoomEngine>(&toolkit::Binding::ensureInitialized().platformMessenger(),
                                                 room.url());
        // 3.26 is the value the speed badge later shows rounded, as " 3.3 km/h".
        server.route("GET", kSpeedPath, envelope(0, {{"speed", 3.26}}));
        server.route("POST", kOpenPath, envelope(0));
        openScene();
    }

    void TearDown() override
    {
        // The reverse of SetUp: the page closes while the engine still exists to take its calls,
        // and the engine goes before the base fixture it was built on.
        closeScene();
        engine.reset();
        VehicleToolsFixture::TearDown();
    }

    /// Opens the page as the vehicle page does and waits until the room is joined.
    RemoteVideoPlayerPageState *openJoined(const QJsonObject &info = roomInfo())
    {
        // The route has to be set before the page opens, because the page asks for its room
        // information on its own.
        server.route("GET", kRtcPath, envelope(0, info));
        auto *controller = open<app::CameraPlayController>(QStringLiteral("/camera-play"),
                                                           vehicleArgs(vehicle(301, QStringLiteral("无人车01"))));
        EXPECT_NE(controller, nullptr);
        // The player state exists only once the room information has been answered, so its
        // appearance marks that step. On timeout the result is nullptr, which callers must check
        // with ASSERT_NE before using it.
        if (!QTest::qWaitFor([this] { return playerState() != nullptr; }, kWaitMs))
            return nullptr;
        EXPECT_TRUE(room.waitForLogin());
        return playerState();
    }

    [[nodiscard]] RemoteVideoPlayerPageState *playerState() const
    {
        QQuickItem *item = page();
        return item ? item->findChild<RemoteVideoPlayerPageState *>() : nullptr;
    }

    [[nodiscard]] QQuickItem *tile(int index) const
    {
        return starttest::findItem(page(), QStringLiteral("tile%1").arg(index));
    }

    /// The native video view of a tile, or nullptr when the tile shows none.
    [[nodiscard]] RtcVideoViewItem *videoOf(int index) const
    {
        // The QML "video" item is only a wrapper; the native view hangs on its nativeItem
        // property.
        QQuickItem *view = starttest::findItem(tile(index), QStringLiteral("video"));
        return view ? qobject_cast<RtcVideoViewItem *>(view->property("nativeItem").value<QQuickItem *>()) : nullptr;
    }

    static QString userOf(const RemoteVideoPlayerPageState *state, int index)
    {
        return state->tiles().value(index).toMap().value("userId").toString();
    }

    // Waits until a tile shows the given user and is playing. The view is looked up again on each
    // try, since a tile may gain or change its view as members come and go.
    bool waitForPlaying(int index, const QString &user)
    {
        return QTest::qWaitFor(
            [&] {
                RtcVideoViewItem *video = videoOf(index);
                return video && video->boundUser() == user && video->isPlaying();
            },
            kWaitMs);
    }

    // Declared before the engine, so it is built first and destroyed last.
    ScriptedRoom room;
    std::unique_ptr<RtcRoomEngine> engine;
};

} // namespace

TEST(CameraSpeedTextTest, OneDecimalAndKmH)
{
    // The leading space is part of the text. 7.95 checks that rounding carries into the whole
    // number, giving 8.0.
    const std::pair<double, const char *> cases[] = {
        {3.26, " 3.3 km/h"}, {0, " 0.0 km/h"}, {12.04, " 12.0 km/h"}, {7.95, " 8.0 km/h"}};
    for (const auto &[speed, text] : cases)
        EXPECT_EQ(RemoteVideoPlayerPageState::speedTextOf(speed), QString::fromUtf8(text)) << speed;
}

TEST_F(CameraPlayTest, JoinsTheRoomAsAViewerWithTheUsersNameAndNoTokenInTheCallRecord)
{
    auto *state = openJoined();
    ASSERT_NE(state, nullptr);
    auto *controller = pagekit::Container::instance().find<app::CameraPlayController>().get();
    EXPECT_EQ(controller->title(), QStringLiteral("无人车01-望京配送站"));
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(server.requests().at(0).rawQuery)).queryItemValue("vehicleId"), "301");
    // Only the first four calls are compared, since their order is what counts here; later calls
    // may follow.
    EXPECT_EQ(engine->callLog().mid(0, 4), (QStringList{"create", "setParameters", "registerListener", "loginRoom"}));
    // The whole map is compared, so an extra argument such as the token would fail the test.
    EXPECT_EQ(engine->lastArguments("create"), (QVariantMap{{"appId", "app-1"}}));
    const QVariantMap parameters = engine->lastArguments("setParameters");
    EXPECT_EQ(parameters.value("autoPublish"), false);
    EXPECT_EQ(parameters.value("autoSubscribe"), true);
    EXPECT_EQ(parameters.value("bitrateMode"), 1);
    EXPECT_EQ(parameters.value("connectTimeoutMs"), 5000);
    const QJsonObject login = room.received().at(0);
    EXPECT_EQ(login.value("roomId").toString(), "veh_cam_301");
    EXPECT_EQ(login.value("userId").toString(), "7002");
    EXPECT_EQ(login.value("displayName").toString(), "app_李车管");
    // The default of true makes a missing key fail as well: the viewer has to send false
    // explicitly.
    EXPECT_EQ(login.value("compulsive").toBool(true), false);
    // Three empty tiles until a camera joins.
    EXPECT_EQ(state->tiles().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(userOf(state, i), QString());
        EXPECT_EQ(videoOf(i), nullptr);
    }
}

TEST_F(CameraPlayTest, MembersFillTheTilesByCameraOrderAndOnlyExactCameraTypesGetOne)
{
    auto *state = openJoined();
    ASSERT_NE(state, nullptr);

    // Only the second camera joined, plus members that are not cameras.
    room.event(300, {{"data", 30192}, {"extra_info", "rear-hd"}});
    // Neither "rear-hd" nor a member without extra_info matches a camera type. Both are sent
    // before the real camera over the same socket, so they have already been delivered once 30102
    // plays.
    room.event(300, {{"data", 30193}});
    room.event(300, {{"data", 30102}, {"extra_info", "rear"}});
    // The rear camera is second in the list but gets tile 0: tiles are filled without gaps by the
    // cameras that have joined.
    ASSERT_TRUE(waitForPlaying(0, "30102"));
    EXPECT_EQ(state->tiles().at(0).toMap().value("cameraName"), "后视");
    EXPECT_EQ(videoOf(1), nullptr);
    EXPECT_EQ(videoOf(2), nullptr);
    EXPECT_EQ(state->joinedUsers().keys(), QList<QString>{"30102"});
    EXPECT_NE(state->joinedUsers().value("30102"), -1) << "the view id is kept once the view exists";
    EXPECT_EQ(engine->lastArguments("refreshRemoteVideoView").value("userId").toLongLong(), 30102);
    EXPECT_TRUE(starttest::findItem(tile(0), "speedBadge")->isVisible());
    EXPECT_FALSE(starttest::findItem(tile(1), "speedBadge")->isVisible());

    // The first tile's play button asks for the first camera, not the one it shows.
    server.clearRequests();
    QQuickItem *play = starttest::findItem(tile(0), "playButton");
    QTest::mouseClick(&scene.window, Qt::LeftButton, {},
                      play->mapToScene(QPointF(play->width() / 2, play->height() / 2)).toPoint());
    // Speed polls can arrive in between, so the request is searched by path instead of taken by
    // position.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto &r : server.requests())
                if (r.path == kOpenPath)
                    return true;
            return false;
        },
        kWaitMs));
    for (const auto &r : server.requests()) {
        if (r.path == kOpenPath) {
            auto form = r.form();
            // Sorted because the order of the form fields does not matter.
            std::sort(form.begin(), form.end());
            EXPECT_EQ(form, (QList<QPair<QString, QString>>{{"type", "front"}, {"vehicleId", "301"}}));
        }
    }

    // A camera that joins later but comes first in the list takes the first tile.
    room.event(300, {{"data", 30101}, {"extra_info", "front"}});
    ASSERT_TRUE(waitForPlaying(0, "30101"));
    ASSERT_TRUE(waitForPlaying(1, "30102"));
    scene.render(QStringLiteral("vehicle_tools"), QStringLiteral("camera_play_two_playing"));
}

TEST_F(CameraPlayTest, OnlyTheLastFlippedCameraToJoinIsMirroredAndALeaverComesBack)
{
    auto *state = openJoined(roomInfo({QJsonObject{{"type", "front"}, {"name", "前视"}, {"flip", true}},
                                       QJsonObject{{"type", "rear"}, {"name", "后视"}, {"flip", true}}}));
    ASSERT_NE(state, nullptr);
    room.event(300, {{"data", 30102}, {"extra_info", "rear"}});
    room.event(300, {{"data", 30101}, {"extra_info", "front"}});
    // With one camera joined, 30102 would sit in tile 0, so seeing it in tile 1 shows that both
    // joins were handled.
    ASSERT_TRUE(waitForPlaying(1, "30102"));
    // Both cameras have flip set. The rear joined first and the front second, so the front, 30101,
    // is the mirrored one.
    EXPECT_EQ(state->mirroredUser(), "30101");
    EXPECT_EQ(state->tiles().at(0).toMap().value("mirrored"), true);
    EXPECT_EQ(state->tiles().at(1).toMap().value("mirrored"), false);

    room.event(301, {{"data", 30101}});
    // With the front gone, the rear moves up from tile 1 to tile 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return userOf(state, 0) == "30102"; }, kWaitMs));
    EXPECT_EQ(userOf(state, 1), QString());
    EXPECT_EQ(state->mirroredUser(), "30101") << "a leaver stays the mirrored user";

    room.event(300, {{"data", 30101}, {"extra_info", "front"}});
    ASSERT_TRUE(waitForPlaying(0, "30101"));
    ASSERT_TRUE(waitForPlaying(1, "30102"));
    EXPECT_EQ(state->tiles().at(0).toMap().value("mirrored"), true);
}

TEST_F(CameraPlayTest, PingsAskTheRoomInOrderAndOtherKindsChangeNothing)
{
    auto *state = openJoined();
    ASSERT_NE(state, nullptr);
    room.event(0, {{"connectState", "connected"}}, "peerConnectStateUpdate");
    room.event(2001, {});
    // The text names the pings as set, send, get, yet the expected messages go out as get, send,
    // set: the order does not come from the text.
    room.event(302, {{"data", 30101}, {"extra_info", "ping setattribute, ping sendmessage and ping getattribute"}});
    // Four is the login plus three answers. The exact list below also shows that the two events
    // before the pings sent nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return room.ops().size() >= 4; }, kWaitMs));
    EXPECT_EQ(room.ops(), (QStringList{"login", "getUserAttribute", "sendMessageToUser", "setUserAttribute"}));
    EXPECT_EQ(room.received().at(1).value("userId").toString(), "30101");
    EXPECT_EQ(room.received().at(3).value("attribute").toString(), RtcRoomEngine::kSampleAttribute);
    EXPECT_EQ(state->tiles().size(), 3);
    EXPECT_EQ(userOf(state, 0), QString());
}

TEST_F(CameraPlayTest, LeavingThePageLeavesTheRoomAndStopsThePoll)
{
    auto *state = openJoined();
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->speedText() == " 3.3 km/h"; }, 3000));
    EXPECT_EQ(starttest::findItem(tile(0), "speedText")->property("text").toString(), " 3.3 km/h");
    // Leaving may delete the state, so it is watched through a guarded pointer; the later check
    // accepts either a deleted state or one that no longer polls.
    QPointer<RemoteVideoPlayerPageState> watched(state);
    // Drops the calls made while joining, so the log below holds just those made on leaving and
    // can be compared whole.
    engine->clearCallLog();

    pagekit::Navigator::instance().back();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->callLog().contains("destroy"); }, kWaitMs));
    EXPECT_EQ(engine->callLog(), (QStringList{"logoutRoom", "unregisterListener", "destroy"}));
    EXPECT_FALSE(engine->hasInstance());
    EXPECT_FALSE(engine->isListening());
    EXPECT_TRUE(!watched || !watched->isPolling());
    // No more speed requests once the page is gone.
    QTest::qWait(100);
    // Counted after a short pause, so a request already under way when the page closed is not
    // taken for a new poll.
    const qsizetype polls = server.requestCount();
    QTest::qWait(1300);
    EXPECT_EQ(server.requestCount(), polls);
}

TEST_F(CameraPlayTest, TheRoomClosingLeavesThePage)
{
    ASSERT_NE(openJoined(), nullptr);
    // Makes sure the camera page is really on top; otherwise the wait for the base route would
    // pass at once.
    ASSERT_NE(routeOnTop(), kBaseRoute);
    room.event(103, {{"data", 30100}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return routeOnTop() == kBaseRoute; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->callLog().contains("destroy"); }, kWaitMs));
}

TEST_F(CameraPlayTest, TheRoomClosingLeavesThisPageNotOneOpenedOverIt)
{
    auto &navigator = pagekit::Navigator::instance();
    ASSERT_NE(openJoined(), nullptr);
    // Guarded because removing the route may delete it. The pointer is then null, which is not in
    // the route list, so the wait still ends.
    const QPointer<pagekit::Route> camera = navigator.topRoute();
    navigator.to([] { return std::make_unique<pagekit::View>(); });
    const QPointer<pagekit::Route> over = navigator.topRoute();
    room.event(103, {{"data", 30100}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !navigator.routes().contains(camera.data()); }, kWaitMs));
    // The camera route is taken out from beneath, leaving the view opened over it on top and the
    // base route directly below.
    EXPECT_EQ(navigator.topRoute(), over.data());
    EXPECT_EQ(navigator.previousRoute(), kBaseRoute);
}

TEST_F(CameraPlayTest, WithoutRoomInformationThePageStaysEmpty)
{
    server.route("GET", kRtcPath, envelope(5001, {}, "没有房间"));
    open<app::CameraPlayController>(QStringLiteral("/camera-play"),
                                    vehicleArgs(vehicle(301, QStringLiteral("无人车01"))));
    ASSERT_TRUE(server.waitForRequests(1, 2s));
    // Nothing signals that a page stays empty, so the test gives the error answer time to take
    // effect before looking.
    QTest::qWait(300);
    EXPECT_EQ(playerState(), nullptr);
    EXPECT_TRUE(engine->callLog().isEmpty());
    // The title comes from the page's arguments, so it shows even when the room request fails.
    EXPECT_EQ(starttest::findItem(page(), "topBar")->property("title").toString(), "无人车01-望京配送站");
}
