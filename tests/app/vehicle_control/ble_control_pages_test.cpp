// The two Bluetooth control pages offscreen with their loop on a recording link: the exit
// table, the 30 s take-over limit, the connection view's texts, the switches, the portrait
// delay read-out, and pictures of every state for review ($BOOTVANE_BIN_DIR/renders/ble_control).
#include "support/start_fixture.h"
#include "../drive/panel_test_support.h"

#include "data/models/vehicle_models.h"
#include "modules/home/views/home_view.h"
#include "modules/vehicle_ble_control/controllers/vehicle_ble_control_controller.h"
#include "modules/vehicle_ble_control/views/vehicle_ble_control_view.h"
#include "modules/vehicle_ble_control_new/controllers/vehicle_ble_control_new_controller.h"
#include "modules/vehicle_ble_control_new/views/vehicle_ble_control_new_view.h"
#include "support/page_scene.h"
#include "support/qml_warning_collector.h"
#include "support/recording_map_view.h"
#include "support/ui_steps.h"
#include "toolkit/binding.h"
#include "toolkit/lifecycle.h"
#include "utils/blue_tooth_util.h"
#include "utils/control_util.h"
#include "widgets/confirm_dialog.h"

using namespace paneltest;
using app::BleControlPageController;
using app::ConnectState;
using app::ControlUtil;

namespace {

// Opens control pages above a HomeView, with a recording link and a hand-driven clock in place of
// the real ones. Frames go out when a test fires the clock, and the vehicle answers when a test
// calls the link's callbacks, so a drive can be played step by step. `link` and `clock` belong to
// the panel made last.
class BleControlPagesTest : public starttest::StartFixture
{
protected:
    // Leaving a control page opens the vehicle page, whose map needs a view behind it.
    testing_support::RecordingMapView mapView;

    void SetUp() override
    {
        StartFixture::SetUp();
        // ControlUtil and the connection state are static, so a grant or state left by an earlier
        // test would otherwise carry over into this one.
        ControlUtil::clearData();
        app::BlueToothUtil::currState().setValue(ConnectState::search);
        userService->setCurrentUser(app::UserModel::fromJson(
            QJsonObject{{"id", 10002}, {"name", "李车管"}, {"userType", 7}, {"token", "t"}, {"shopId", 101}}));
        // Called when a page builds its panel. Each call makes a new record, which is why the
        // tests can expect exactly one disconnect for each page they open.
        BleControlPageController::setPanelEnvironmentFactoryForTesting([this](BleControlPageController *) {
            link = std::make_shared<RecordingBleLink::Shared>();
            auto clockOwned = std::make_unique<ManualTickClock>();
            // The environment takes ownership of the clock. This plain pointer is for firing it
            // from the tests and must not be used once that panel is gone.
            clock = clockOwned.get();
            app::BleRemoteControlPanelState::Environment environment;
            environment.link = std::make_unique<RecordingBleLink>(link);
            environment.tickClock = std::move(clockOwned);
            return environment;
        });
        const QString error = scene.show(812, 375);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // The bottom page, at depth 1: popping a control page has to leave something to return to.
        pagekit::Navigator::instance().to(pagekit::builder<app::HomeView>());
        frame();
    }

    void TearDown() override
    {
        // The factory captures `this`, so it must not outlive the fixture. The take-over limit
        // below is static as well and goes back to its normal value.
        BleControlPageController::setPanelEnvironmentFactoryForTesting({});
        BleControlPageController::setTakeOverLimitForTesting(BleControlPageController::kTakeOverLimit);
        // The pages go before the scene root that shows them, and the short wait lets pending
        // events run while the root still exists.
        pagekit::Navigator::instance().reset();
        QTest::qWait(50);
        scene.root.reset();
        ControlUtil::clearData();
        StartFixture::TearDown();
        // Compared last, so warnings raised while the pages close count too. A test that expects a
        // warning has to clear it itself.
        EXPECT_EQ(warnings.warnings(), QStringList());
    }

    static QVariantMap arguments(const QString &returnScheme = {})
    {
        QVariantMap map{{QStringLiteral("vehicle"), QVariant::fromValue(app::VehicleModel::fromJson(QJsonObject{
                                                        {"id", 301}, {"name", "无人车01"}, {"bleName", "TV-0301"}}))}};
        // An empty scheme is left out of the map, so the page meets a missing argument, as it
        // would when opened without a return URL.
        if (!returnScheme.isEmpty())
            map.insert(QStringLiteral("returnScheme"), returnScheme);
        return map;
    }

    // Returns once the panel exists, because only then has the factory run and do `link` and
    // `clock` belong to this page. A missing controller or panel is reported as a failure without
    // stopping the test, so callers check the pointer where they need it.
    BleControlPageController *open(bool landscape, const QString &returnScheme = {})
    {
        auto &navigator = pagekit::Navigator::instance();
        if (landscape)
            navigator.to(pagekit::builder<app::VehicleBleControlView>(), arguments(returnScheme));
        else
            navigator.to(pagekit::builder<app::VehicleBleControlNewView>(), arguments(returnScheme));
        frame();
        BleControlPageController *controller = nullptr;
        if (landscape)
            controller = pagekit::Container::instance().find<app::VehicleBleControlController>().get();
        else
            controller = pagekit::Container::instance().find<app::VehicleBleControlNewController>().get();
        // The landscape page starts its drive once its layout has settled.
        EXPECT_TRUE(controller && QTest::qWaitFor([&] { return controller->panel() != nullptr; }, starttest::kWaitMs));
        return controller;
    }

    void turn(int width, int height)
    {
        scene.window.resize(width, height);
        // The root item is given the new size as well as the window, so that the page is laid out
        // for the turned screen.
        scene.root->setSize(QSizeF(width, height));
        QTest::qWait(50);
    }

    /// The vehicle answers a fresh frame (a tick just sent it) and grants control.
    void grant(quint8 mode = 5)
    {
        // The tick comes first because the answer below must echo the sequence byte of the frame
        // that it sends.
        if (clock->isActive())
            clock->fire();
        QList<quint8> frame{mode, 1, 0x10, 0, 0, link->lastSequenceByte, 7, 0};
        // Filled in last, because the checksum depends on the bytes set above.
        frame[7] = ControlUtil::checksum(frame.constData());
        // Decoded into ControlUtil's static state before the callback runs, so that the panel
        // handles the data with that state already up to date.
        ControlUtil::decodeState(frame);
        link->callbacks.onData(frame);
    }

    // Searches the topmost route only, so with a dialog open the items of the page below are not
    // found.
    QQuickItem *find(const char *name) const
    {
        return starttest::findItem(pagekit::Navigator::instance().topRoute()->view()->item(),
                                   QString::fromLatin1(name));
    }

    QmlWarningCollector warnings;
    apptest::PageScene scene;
    std::shared_ptr<RecordingBleLink::Shared> link;
    // Not owned, and null until the first panel is made.
    ManualTickClock *clock = nullptr;
};

TEST_F(BleControlPagesTest, ExitControlTable)
{
    // With a return URL the page is popped; without one it is replaced by a new vehicle page.
    for (const QString &scheme : {QStringLiteral("partner://back"), QString()}) {
        SCOPED_TRACE(scheme.toStdString());
        BleControlPageController *controller = open(true, scheme);
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->returnScheme(), scheme);
        controller->exitControl();
        EXPECT_EQ(link->disconnects, 1);
        EXPECT_EQ(toolkit::Binding::ensureInitialized().preferredOrientations(), int(toolkit::PortraitUp));
        const QString expected = scheme.isEmpty() ? QStringLiteral("/ThirdVehicleInfoView")
                                                  : QStringLiteral("/HomeView");
        // With a scheme the control page is popped and HomeView shows again. Without one the
        // vehicle page takes its place.
        EXPECT_EQ(pagekit::Navigator::instance().currentRoute(), expected);
        if (scheme.isEmpty()) {
            const auto vehicle =
                pagekit::Navigator::instance().topRoute()->arguments().value("vehicle").value<app::VehicleModel>();
            EXPECT_EQ(vehicle.id, 301);
            // Removes the vehicle page, so that both passes end with HomeView alone.
            pagekit::Navigator::instance().back();
        }
        EXPECT_EQ(pagekit::Navigator::instance().depth(), scheme.isEmpty() ? 1 : 1);
    }
    // Not the current page: only the orientation and the link.
    BleControlPageController *controller = open(false);
    // Covers the control page, so it is no longer the current route when it is told to exit.
    pagekit::Navigator::instance().to(pagekit::builder<app::HomeView>());
    const int depth = pagekit::Navigator::instance().depth();
    controller->exitControl();
    EXPECT_EQ(link->disconnects, 1);
    // The same depth as before: nothing was popped or replaced, although the link was closed.
    EXPECT_EQ(pagekit::Navigator::instance().depth(), depth);
}

TEST_F(BleControlPagesTest, TakeOverLimit)
{
    // Short enough for the 500 ms waits below to run past it. It must be set before a page opens,
    // as each page keeps the limit it was opened with.
    BleControlPageController::setTakeOverLimitForTesting(std::chrono::milliseconds(300));
    // Granted by then: kept.
    BleControlPageController *controller = open(false);
    link->callbacks.onServicesDiscovered();
    clock->fire();
    grant();
    QTest::qWait(500);
    // The limit has passed and the page is still there, because control was granted in time.
    EXPECT_EQ(pagekit::Navigator::instance().currentRoute(), QStringLiteral("/VehicleBleControlNewView"));
    EXPECT_TRUE(controller->controlObtained());
    pagekit::Navigator::instance().back();
    QTest::qWait(50);

    // The grant withdrawn at the moment of the limit: left, although the panel was shown.
    open(false);
    link->callbacks.onServicesDiscovered();
    clock->fire();
    grant();
    // Set directly, without a frame, so that only the check made at the limit can notice it.
    ControlUtil::controlGranted = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return pagekit::Navigator::instance().currentRoute() == QStringLiteral("/ThirdVehicleInfoView"); },
        starttest::kWaitMs));
    pagekit::Navigator::instance().back();
    QTest::qWait(50);

    // Closed before the limit: nothing, also with another page of the same kind open by then.
    open(false);
    pagekit::Navigator::instance().back();
    BleControlPageController::setTakeOverLimitForTesting(std::chrono::seconds(30));
    open(false); // its own limit is 30 s: only the closed page's 300 ms limit falls due
    // Long enough for the closed page's 300 ms to run out. If its timer still acted on the current
    // route, the new page would be gone.
    QTest::qWait(500);
    EXPECT_EQ(pagekit::Navigator::instance().currentRoute(), QStringLiteral("/VehicleBleControlNewView"));
}

TEST_F(BleControlPagesTest, ConnectionViewTextsAndPictures)
{
    const struct
    {
        ConnectState state;
        const char *text;
        const char *picture;
    } cases[] = {
        {ConnectState::search, "正在搜索车辆", "connection-search"},
        {ConnectState::connecting, "已发现设备,正在连接", "connection-connecting"},
        {ConnectState::connected, "已连接,正在请求控制", "connection-connected"},
        {ConnectState::disconnect, "", "connection-disconnect"},
    };
    open(true);
    for (const auto &c : cases) {
        // Set straight on the shared state, without any link event, so the test covers just the
        // way from state to text.
        app::BlueToothUtil::currState().setValue(c.state);
        EXPECT_EQ(BleControlPageController::connectTextFor(int(c.state)), QString::fromUtf8(c.text));
        // The mapping and the text on screen are compared separately, so a view that stopped
        // following the state fails here even when the mapping is right.
        EXPECT_EQ(find("connectText")->property("text").toString(), QString::fromUtf8(c.text));
        scene.render(QStringLiteral("ble_control"), QString::fromLatin1(c.picture));
    }
}

TEST_F(BleControlPagesTest, LandscapePanelSwitchesAndPictures)
{
    BleControlPageController *controller = open(true);
    ASSERT_NE(controller->panel(), nullptr);
    EXPECT_FALSE(controller->panel()->speedMode()) << "speed mode starts off";
    link->callbacks.onServicesDiscovered();
    grant();
    EXPECT_TRUE(find("panelLayer")->isVisible());
    EXPECT_FALSE(find("connectionLayer")->isVisible());
    QTest::qWait(200);
    scene.render(QStringLiteral("ble_control"), QStringLiteral("landscape-wheel"));
    controller->setKeyControl(true);
    EXPECT_TRUE(userService->useKeyControl()) << "stored for the next panel";
    // The same answer as before but with 6 as its first byte instead of 5, which brings up the
    // obstacle banner.
    grant(6);
    ASSERT_NE(find("obstacleBanner"), nullptr);
    EXPECT_TRUE(find("obstacleBanner")->isVisible());
    scene.render(QStringLiteral("ble_control"), QStringLiteral("landscape-keys-obstacle"));
    // The next landscape panel starts with key steering on.
    pagekit::Navigator::instance().back();
    QTest::qWait(50);
    // A new controller and panel, so the setting can only have come from the user service.
    EXPECT_TRUE(open(true)->panel()->keyControl());
}

TEST_F(BleControlPagesTest, LandscapePanelsSwitchesGoThroughThePage)
{
    BleControlPageController *controller = open(true);
    link->callbacks.onServicesDiscovered();
    grant();
    ASSERT_TRUE(find("panelLayer")->isVisible());
    // A tap on a switch once the page has come to rest in the window.
    const auto tap = [&](const char *name) { tapAtRest(find(name), QPointF(30, 17), starttest::kWaitMs); };

    tap("keySwitch");
    EXPECT_TRUE(controller->panel()->keyControl());
    EXPECT_TRUE(userService->useKeyControl());

    // Safety off is asked first; "已知晓" turns it off from the next frame.
    tap("safetySwitch");
    auto &navigator = pagekit::Navigator::instance();
    ASSERT_EQ(navigator.topRoute()->kind(), pagekit::Route::Kind::Dialog);
    // Opening the dialog changes nothing yet; safety stays on until the answer.
    EXPECT_TRUE(controller->panel()->safety());
    auto *view = qobject_cast<app::ConfirmDialogView *>(navigator.topRoute()->view());
    ASSERT_NE(view, nullptr);
    view->state()->confirmTapped();
    EXPECT_FALSE(controller->panel()->safety());
    // The new value reaches the vehicle with the next tick, so a frame has to be sent before the
    // record is read.
    clock->fire();
    EXPECT_FALSE(link->sent.last().safety);
}

TEST_F(BleControlPagesTest, PortraitPanelDelayReadOutAndPicture)
{
    // Turned before the page opens, so that it is laid out upright from the start.
    turn(375, 812);
    BleControlPageController *controller = open(false);
    ASSERT_NE(controller->panel(), nullptr);
    link->callbacks.onServicesDiscovered();
    QQuickItem *display = nullptr;
    // The read-out shows 0 ms at first, then -1 ms from the first frame until a delay is measured.
    clock->fire();
    // Its echo byte is 99 and not the sequence byte just sent, so the answer matches no frame and
    // no delay can be worked out. The checksum is still right, so the frame is not turned down for
    // that.
    QList<quint8> unknownEcho{5, 1, 0x10, 0, 0, 99, 7, 0};
    unknownEcho[7] = ControlUtil::checksum(unknownEcho.constData());
    ControlUtil::decodeState(unknownEcho);
    display = find("delayDisplay");
    ASSERT_NE(display, nullptr);
    link->callbacks.onData(unknownEcho);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return starttest::findItem(display, "delayText")->property("text").toString() == "-1 ms"; },
        starttest::kWaitMs));
    // Moves the stick off its centre, so that the picture shows it displaced.
    controller->panel()->setJoystick(0.4, 0.6);
    scene.render(QStringLiteral("ble_control"), QStringLiteral("portrait-panel"));
}

TEST_F(BleControlPagesTest, SafetyOffAsksFirstOnBothPagesAndGoesWithTheDrive)
{
    // The landscape pass comes first because the fixture opens the scene at 812 x 375; the window
    // is turned only for the second pass.
    for (const bool landscape : {true, false}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        if (!landscape)
            turn(375, 812);
        BleControlPageController *controller = open(landscape);
        ASSERT_NE(controller, nullptr);
        link->callbacks.onServicesDiscovered();
        grant();
        ASSERT_TRUE(controller->panel()->safety());
        auto &navigator = pagekit::Navigator::instance();
        // Null when the top route is not a dialog, and also when it is a dialog of another type.
        const auto dialogOnTop = [&]() -> app::ConfirmDialogView * {
            return navigator.topRoute()->kind() == pagekit::Route::Kind::Dialog
                       ? qobject_cast<app::ConfirmDialogView *>(navigator.topRoute()->view())
                       : nullptr;
        };

        // "再想想": closed, safety stays on and the frames keep asking for it.
        controller->requestSafety(false);
        ASSERT_NE(dialogOnTop(), nullptr);
        dialogOnTop()->state()->cancelTapped();
        EXPECT_EQ(dialogOnTop(), nullptr);
        EXPECT_TRUE(controller->panel()->safety());
        clock->fire();
        EXPECT_TRUE(link->sent.last().safety);

        // "已知晓": off from the next frame.
        controller->requestSafety(false);
        ASSERT_NE(dialogOnTop(), nullptr);
        dialogOnTop()->state()->confirmTapped();
        QTest::qWait(50);
        EXPECT_FALSE(controller->panel()->safety());
        clock->fire();
        EXPECT_FALSE(link->sent.last().safety);
        controller->requestSafety(true);
        // Turning safety on takes effect at once, without a question. It also puts the panel back
        // to its first state, so the next request to turn it off asks again.
        EXPECT_TRUE(controller->panel()->safety());

        // A dialog still open when the app goes to the background goes with the drive.
        controller->requestSafety(false);
        ASSERT_NE(dialogOnTop(), nullptr);
        toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Paused);
        QTest::qWait(50);
        toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Resumed);
        QTest::qWait(50);
        warnings.clear(); // the resumed app's badge update has no push plugin here
        EXPECT_EQ(dialogOnTop(), nullptr);
        // The dialog and the drive end together, and the link is closed once even though the app
        // both pauses and resumes.
        EXPECT_EQ(link->disconnects, 1);
        EXPECT_EQ(navigator.currentRoute(), QStringLiteral("/ThirdVehicleInfoView"));
        // Leaves the vehicle page, so that the second pass starts from HomeView again.
        navigator.back();
        QTest::qWait(50);
    }
}

} // namespace
