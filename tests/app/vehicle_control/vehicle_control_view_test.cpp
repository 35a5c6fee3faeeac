// The cellular control page offscreen with the loop on a recording link and a manual clock:
// portrait shows only "旋转中" and makes no connection; landscape shows the loading view, then
// the panel once a state names the drive; the switches; "再想想" keeps safety on. Pictures go to
// $BOOTVANE_BIN_DIR/renders/vehicle_control.
#include "support/start_fixture.h"
#include "../drive/panel_test_support.h"

#include "data/models/vehicle_models.h"
#include "modules/vehicle_control/controllers/vehicle_control_controller.h"
#include "modules/home/views/home_view.h"
#include "modules/vehicle_control/views/vehicle_control_view.h"
#include "support/page_scene.h"
#include "support/qml_warning_collector.h"
#include "support/ui_steps.h"
#include "widgets/confirm_dialog.h"

using namespace paneltest;

namespace {

// Drives the cellular control page offscreen through its controller and QML items, with the
// drive's link and clock replaced by ones the tests hold. The fixture installs a factory that
// supplies the environment of each panel and keeps a handle on that link and clock, so a test can
// raise the connected callback, fire ticks and read what was sent. The usual path is to open the
// page, have the window in landscape so that a panel is made, report the link connected, then feed
// states until control is granted. Until the factory has run, link and clock are null and must not
// be used.
class VehicleControlViewTest : public starttest::StartFixture
{
protected:
    // The factory goes in before any page opens, because a page opened in landscape makes its
    // panel without further request.
    void SetUp() override
    {
        StartFixture::SetUp();
        // The id 10002 comes back in the first test, which expects the link to have been opened
        // for this user.
        userService->setCurrentUser(app::UserModel::fromJson(
            QJsonObject{{"id", 10002}, {"name", "李车管"}, {"userType", 7}, {"token", "t"}, {"shopId", 101}}));
        app::VehicleControlController::setPanelEnvironmentFactoryForTesting([this](app::VehicleControlController *) {
            link = std::make_shared<RecordingTransport::Shared>();
            auto clockOwned = std::make_unique<ManualTickClock>();
            // The raw pointer is taken before the move below, which leaves clockOwned null. The
            // environment owns the clock from then on, so the pointer is good only as long as that
            // clock lives.
            clock = clockOwned.get();
            RemoteControlPanelState::Environment environment;
            environment.transport = std::make_unique<RecordingTransport>(link);
            environment.tickClock = std::move(clockOwned);
            // Reads the fixture's time on every call, so the panel's time stands still until a
            // test moves it.
            environment.epochMs = [this] { return now; };
            ++panelsMade;
            return environment;
        });
        const QString error = scene.show(375, 812);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // The page below, as the vehicle page is.
        pagekit::Navigator::instance().to(pagekit::builder<app::HomeView>());
        frame();
    }

    // The factory is removed first because it captures this fixture. The routes go before the
    // scene root they are shown in, with a wait between for work the reset queued in the event
    // loop. Warnings are compared last, so those raised while the page is taken down count too.
    void TearDown() override
    {
        app::VehicleControlController::setPanelEnvironmentFactoryForTesting({});
        pagekit::Navigator::instance().reset();
        QTest::qWait(50);
        scene.root.reset();
        StartFixture::TearDown();
        EXPECT_EQ(warnings.warnings(), QStringList());
    }

    // Pushes the page with a model built from the JSON and returns its controller after one frame.
    // The pointer owns nothing, so it must not be used once the page has gone.
    app::VehicleControlController *open(const QJsonObject &vehicle = {{"id", 301}, {"name", "无人车01"}})
    {
        pagekit::RouteOptions options;
        options.popGesture = false;
        pagekit::Navigator::instance().to(
            pagekit::builder<app::VehicleControlView>(),
            {{QStringLiteral("vehicle"), QVariant::fromValue(app::VehicleModel::fromJson(vehicle))}}, options);
        frame();
        return pagekit::Container::instance().find<app::VehicleControlController>().get();
    }

    // Sizes the window and the root item alike, then lets the event loop run so that bindings and
    // the controller can react. Width above height, as in 812 by 375, is landscape.
    void turn(int width, int height)
    {
        scene.window.resize(width, height);
        scene.root->setSize(QSizeF(width, height));
        QTest::qWait(50);
    }

    /// The page opened in landscape, its link connected and control granted past the brake phase.
    app::VehicleControlController *openGrantedLandscape()
    {
        turn(812, 375);
        app::VehicleControlController *controller = open();
        // The panel may come later than the first frame. A value-returning function cannot use
        // ASSERT macros, so failure is recorded here and null returned for the caller to check.
        if (!QTest::qWaitFor([&] { return controller->panel() != nullptr; }, starttest::kWaitMs)) {
            ADD_FAILURE() << "the landscape page made no panel";
            return nullptr;
        }
        // Set before the callback, so that whatever asks the link during the callback already
        // finds it connected.
        link->connected = true;
        link->callbacks.connected();
        // 35 rounds of 100 ms make 3.5 seconds of manual time, with no real waiting.
        tickGranted(controller, 35);
        return controller;
    }

    // This is the top route, so while a dialog is open find() searches the dialog and not the
    // control page.
    QQuickItem *page() const { return pagekit::Navigator::instance().topRoute()->view()->item(); }
    QQuickItem *find(const char *name) const { return starttest::findItem(page(), QString::fromLatin1(name)); }

    // Plays rounds of 100 ms in a fixed order: time moves, the clock fires, then a state arrives
    // that names this client as the one in control. Its timestamp is 60 ms old and in seconds: the
    // first round gives 1797413511.040 for a time of 1797413511100 ms. The panel must exist
    // already, since clock and panel are dereferenced unchecked.
    void tickGranted(app::VehicleControlController *controller, int count)
    {
        for (int i = 0; i < count; ++i) {
            now += 100;
            clock->fire();
            controller->panel()->readStates(
                {QJsonDocument(QJsonObject{{"driving_mode", mode},
                                           {"source", 1},
                                           {"remote_cmd_timestamp", double(now - 60) / 1000.0},
                                           {"remote_client_id", controller->panel()->clientId()}})
                     .toJson(QJsonDocument::Compact)});
        }
    }

    // Declared before the scene, so it is constructed earlier and destroyed later than the scene.
    QmlWarningCollector warnings;
    apptest::PageScene scene;
    std::shared_ptr<RecordingTransport::Shared> link;
    ManualTickClock *clock = nullptr;
    qint64 now = 1'797'413'511'000;
    int panelsMade = 0;
    // The driving_mode that tickGranted() reports. With 8 the page reads "手机遥控"; a test changes it
    // between rounds to show another state.
    int mode = 8;
};

TEST_F(VehicleControlViewTest, PortraitRotatesLandscapeLoadsThenShowsThePanel)
{
    app::VehicleControlController *controller = open();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(find("rotatingText")->isVisible());
    EXPECT_FALSE(find("loadingLayer")->isVisible());
    EXPECT_EQ(controller->panel(), nullptr) << "no drive, no connection while portrait";
    EXPECT_EQ(panelsMade, 0);
    scene.render(QStringLiteral("vehicle_control"), QStringLiteral("portrait"));

    // Turning is enough to make the panel: the same controller, without a panel until now, must
    // have one when turn() returns.
    turn(812, 375);
    ASSERT_NE(controller->panel(), nullptr);
    EXPECT_FALSE(find("rotatingText")->isVisible());
    EXPECT_TRUE(find("loadingLayer")->isVisible());
    EXPECT_EQ(link->userId, 10002);
    link->connected = true;
    link->callbacks.connected();
    scene.render(QStringLiteral("vehicle_control"), QStringLiteral("loading"));

    // A connected link alone leaves the loading view up; only the states fed here bring the panel.
    tickGranted(controller, 35);
    EXPECT_TRUE(controller->controlObtained());
    EXPECT_FALSE(find("loadingLayer")->isVisible());
    ASSERT_NE(find("panelLayer"), nullptr);
    EXPECT_TRUE(find("panelLayer")->isVisible());
    EXPECT_EQ(find("vehicleName")->property("text").toString(), QStringLiteral("无人车01"));
    EXPECT_EQ(find("stateModeText")->property("text").toString(), QStringLiteral("手机遥控"));
    EXPECT_TRUE(find("steeringWheel") && find("steeringWheel")->isVisible());
    EXPECT_FALSE(find("obstacleBanner")->isVisible());
    scene.render(QStringLiteral("vehicle_control"), QStringLiteral("panel-wheel"));

    // Key steering, stored for the next panel; the obstacle banner in mode 6.
    controller->setKeyControl(true);
    EXPECT_TRUE(userService->useKeyControl());
    mode = 6;
    tickGranted(controller, 1);
    EXPECT_TRUE(find("keySteering")->isVisible());
    EXPECT_TRUE(find("obstacleBanner")->isVisible());
    scene.render(QStringLiteral("vehicle_control"), QStringLiteral("panel-keys-obstacle"));

    // Back to portrait: the panel and its drive end, with a stop.
    turn(375, 812);
    EXPECT_EQ(controller->panel(), nullptr);
    // The test shares the link's record with the transport, so it can still be read after the
    // panel has gone.
    EXPECT_TRUE(link->closed);
    EXPECT_TRUE(isStop(link->sent.last()));
}

// Asks twice to switch safety off, declining and then accepting, and checks the panel, the switch
// and the commands sent. The request alone only opens the question.
TEST_F(VehicleControlViewTest, ThinkAgainKeepsSafetyOnAndCommandsKeepIt)
{
    app::VehicleControlController *controller = openGrantedLandscape();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->panel()->safety());

    controller->requestSafety(false);
    pagekit::Route *dialog = pagekit::Navigator::instance().topRoute();
    ASSERT_EQ(dialog->kind(), pagekit::Route::Kind::Dialog);
    scene.render(QStringLiteral("vehicle_control"), QStringLiteral("safety-dialog"));
    auto *view = qobject_cast<app::ConfirmDialogView *>(dialog->view());
    ASSERT_NE(view, nullptr);
    view->state()->cancelTapped(); // "再想想"
    EXPECT_EQ(pagekit::Navigator::instance().topRoute()->name(), QStringLiteral("/VehicleControlView"));
    EXPECT_TRUE(controller->panel()->safety());
    EXPECT_TRUE(find("safetySwitch")->property("value").toBool());
    // The last command sent must come from after the dialog closed, hence new rounds before
    // reading it.
    tickGranted(controller, 2);
    EXPECT_TRUE(link->sent.last().enablesafety());

    // "已知晓" turns it off.
    controller->requestSafety(false);
    // The second request puts up a new dialog, so the view is fetched again; the old pointer
    // belongs to the closed one.
    view = qobject_cast<app::ConfirmDialogView *>(pagekit::Navigator::instance().topRoute()->view());
    view->state()->confirmTapped();
    EXPECT_FALSE(controller->panel()->safety());
    tickGranted(controller, 1);
    EXPECT_FALSE(link->sent.last().enablesafety());
}

TEST_F(VehicleControlViewTest, ThePanelsSwitchesGoThroughThePage)
{
    app::VehicleControlController *controller = openGrantedLandscape();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(find("panelLayer")->isVisible());
    // A tap on a switch once the page has come to rest in the window.
    const auto tap = [&](const char *name) { tapAtRest(find(name), QPointF(30, 17), starttest::kWaitMs); };

    // Key steering: the page's rule stores it for the next panel.
    tap("keySwitch");
    EXPECT_TRUE(controller->panel()->keyControl());
    EXPECT_TRUE(userService->useKeyControl());
    EXPECT_TRUE(find("keySteering")->isVisible());

    // Safety off is asked first; "再想想" keeps it on.
    tap("safetySwitch");
    pagekit::Route *dialog = pagekit::Navigator::instance().topRoute();
    ASSERT_EQ(dialog->kind(), pagekit::Route::Kind::Dialog);
    // Safety must stay on while the question is open, not only after it is declined.
    EXPECT_TRUE(controller->panel()->safety());
    auto *view = qobject_cast<app::ConfirmDialogView *>(dialog->view());
    ASSERT_NE(view, nullptr);
    view->state()->cancelTapped();
    EXPECT_TRUE(controller->panel()->safety());
    EXPECT_TRUE(find("safetySwitch")->property("value").toBool());
}

TEST_F(VehicleControlViewTest, AVehicleWithoutIdLeavesAtOnceWithoutADrive)
{
    turn(812, 375);
    // The result is ignored because the page leaves by itself and its controller may be gone
    // already.
    open({{"name", "无人车01"}});
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return pagekit::Navigator::instance().currentRoute() != QStringLiteral("/VehicleControlView"); },
        starttest::kWaitMs));
    // Gives a late panel or toast time to appear, so that the two checks for none mean something.
    QTest::qWait(50);
    EXPECT_EQ(panelsMade, 0);
    EXPECT_TRUE(toasts.isEmpty());
}

} // namespace
