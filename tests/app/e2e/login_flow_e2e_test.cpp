// The app against the station simulator, driven through its QML items as a person would:
// splash → login with an SMS code → the home of the account's kind, with the live counters
// arriving over socket.io; log-out returns to the login page. With BOOTVANE_E2E_SHOTS=<folder>
// every step is saved as a PNG for review.
#include "e2e_fixture.h"
#include "gallery.h"
#include "toolkit/system_feedback.h"
#include "toolkit/lifecycle.h"
#include "utils/http_util.h"
#include "utils/logout_flow.h"
#include "data/models/vehicle_models.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

#include <memory>


using e2e::AppE2E;
using pagekit::Container;
using pagekit::Navigator;

namespace {
using LoginFlowE2E = AppE2E;
} // namespace

TEST_F(LoginFlowE2E, StationMasterAndVehicleManagerLogInSeeTheirHomesAndLogOut)
{
    ASSERT_EQ(Navigator::instance().currentRoute(), "/splash-view");
    shot(QStringLiteral("01-splash"));

    // The station master: live counters arrive over socket.io once logged in.
    logIn("13800000001", QStringLiteral("/MainTabView"));
    shot(QStringLiteral("02-station-master-home"));
    auto sockets = Container::instance().find<app::SocketIoService>();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sockets->currentSocket() && sockets->currentSocket()->isConnected(); }, kWaitMs));
    const QJsonObject counts = sim->control(QStringLiteral("counts"), {{"shopId", 101}}).toObject();
    ASSERT_FALSE(counts.isEmpty());
    ASSERT_FALSE(sim->control(QStringLiteral("emit"), {{"shopId", 101}}).isUndefined());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sockets->realTimeCount().toJson() == app::RealTimeCountModel::fromJson(counts).toJson(); },
        kWaitMs));
    EXPECT_GT(*sockets->realTimeCount().pending, 0);
    // One step of the order life cycle moves an order; the home hears of it without asking.
    ASSERT_TRUE(sim->control(QStringLiteral("tick")).isArray());
    const QJsonObject ticked = sim->control(QStringLiteral("counts"), {{"shopId", 101}}).toObject();
    ASSERT_NE(ticked, counts);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sockets->realTimeCount().toJson() == app::RealTimeCountModel::fromJson(ticked).toJson(); },
        kWaitMs));
    logOut();
    shot(QStringLiteral("03-logged-out"));

    // The vehicle manager reaches the vehicle-manager home.
    logIn("13800000002", QStringLiteral("/TenantModeTabView"));
    shot(QStringLiteral("04-vehicle-manager-home"));
    EXPECT_EQ(*Container::instance().find<app::UserService>()->currentUser().userType, 7);
    logOut();
}

TEST_F(LoginFlowE2E, TickSquareGivesTheTapFeedback)
{
    logIn("13800000001", QStringLiteral("/MainTabView"));
    // The gallery's tick-square section as a page of its own on the app's navigator.
    Navigator::instance().to([] {
        return std::make_unique<gallery::GalleryHostView>(QStringList{QStringLiteral("SquareSelectWidget")});
    });
    ASSERT_TRUE(waitForRoute(QStringLiteral("/GalleryHostView")));
    QQuickItem *widget = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *page = Navigator::instance().topRoute()->view()->item();
        widget = page ? findItem(page, QStringLiteral("gallerySquareUnticked")) : nullptr;
        return widget && widget->isVisible() && widget->window() == window();
    }, kWaitMs));
    QQuickItem *square = findItem(widget, QStringLiteral("square"));
    ASSERT_NE(square, nullptr);
    QTest::qWait(400); // the page's entrance
    const int before = toolkit::SystemFeedback::tapCount();
    tap(square);
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget->property("selected").toBool(); }, kWaitMs));
    EXPECT_EQ(toolkit::SystemFeedback::tapCount(), before + 1);
    shot(QStringLiteral("07-tick-square"));

    ASSERT_TRUE(Navigator::instance().back());
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    logOut();
}

TEST_F(LoginFlowE2E, CountdownLabelsRunOnTheLiveClockAndCatchUpAfterAPause)
{
    logIn("13800000001", QStringLiteral("/MainTabView"));
    // The gallery's countdown section as a page of its own on the app's navigator.
    Navigator::instance().to([] {
        return std::make_unique<gallery::GalleryHostView>(QStringList{QStringLiteral("CommonCountdownView")});
    });
    ASSERT_TRUE(waitForRoute(QStringLiteral("/GalleryHostView")));
    // The section's rows come from repeaters: search the visual tree.
    const std::function<QQuickItem *(QQuickItem *, const QString &)> findItem = [&](QQuickItem *in, const QString &name) {
        if (in->objectName() == name)
            return in;
        for (QQuickItem *child : in->childItems()) {
            if (QQuickItem *found = findItem(child, name))
                return found;
        }
        return static_cast<QQuickItem *>(nullptr);
    };
    QQuickItem *text = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *label = findItem(Navigator::instance().topRoute()->view()->item(), QStringLiteral("boardCountdown"));
        text = label ? label->findChild<QQuickItem *>(QStringLiteral("countdownText")) : nullptr;
        return text && !text->property("text").toString().isEmpty();
    }, kWaitMs));
    const auto shown = [&] { return text->property("text").toString(); };
    const QString first = shown();
    EXPECT_TRUE(first.startsWith(QStringLiteral("到站剩余"))) << first.toStdString();
    shot(QStringLiteral("05-countdown-labels"));

    // Two real seconds: the label moved.
    QTest::qWait(2100);
    const QString moved = shown();
    EXPECT_NE(moved, first);

    // In the background the labels stand still; back in the foreground they catch up.
    toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Paused);
    const QString frozen = shown();
    QTest::qWait(2100);
    EXPECT_EQ(shown(), frozen);
    toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Resumed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() != frozen; }, 1500));
    const auto secondsIn = [](const QString &text) {
        return text.mid(QStringLiteral("到站剩余").size()).chopped(1).toInt();
    };
    EXPECT_LE(secondsIn(shown()), secondsIn(frozen) - 2);
    shot(QStringLiteral("06-countdown-labels-after-pause"));

    ASSERT_TRUE(Navigator::instance().back());
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    logOut();
}

// The vehicle manager's vehicle tools, pushed with the arguments their openers pass: the vehicle
// page gives the vehicle as the list delivered it; the statistics tab gives nothing.
TEST_F(LoginFlowE2E, VehicleManagerReadsTyresChangesThePasswordAndShowsTheOfflineCode)
{
    logIn("13800000002", QStringLiteral("/TenantModeTabView"));
    const auto vehicleArgs = [](qint64 id) {
        const QJsonObject json = sim->control(QStringLiteral("vehicle-info"), {{"vehicleId", id}}).toObject();
        return QVariantMap{{QStringLiteral("vehicle"), QVariant::fromValue(app::VehicleModel::fromJson(json))}};
    };
    const auto textIn = [&](const char *block, const char *name) {
        QQuickItem *outer = pageItem(block);
        QQuickItem *item = outer ? outer->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
        return item ? item->property("text").toString() : QString();
    };

    // Tyre pressures, and a change on the vehicle shows within a poll.
    Navigator::instance().toNamed(QStringLiteral("/tire-pressure-info"), vehicleArgs(301));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/tire-pressure-info")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return textIn("tyre0", "value") == QStringLiteral("236"); }, kWaitMs));
    shot(QStringLiteral("05-tire-pressure"));
    ASSERT_FALSE(sim->control(QStringLiteral("tyres"), {{"vehicleId", 301}, {"values", QVariantMap{{"tplf", 95}}}})
                     .isUndefined());
    ASSERT_TRUE(QTest::qWaitFor([&] { return textIn("tyre0", "value") == QStringLiteral("95"); }, kWaitMs));
    shot(QStringLiteral("06-tire-pressure-changed"));
    tap(pageItem("leading"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));

    // The cargo-box password: saved, and the vehicle carries it afterwards.
    Navigator::instance().toNamed(QStringLiteral("/vehicle-password-edit"), vehicleArgs(302));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/vehicle-password-edit")));
    QQuickItem *newRow = pageItem("newPwdRow");
    QQuickItem *confirmRow = pageItem("confirmPwdRow");
    ASSERT_TRUE(newRow && confirmRow);
    typeInto(newRow->findChild<QQuickItem *>(QStringLiteral("field")), "2468");
    typeInto(confirmRow->findChild<QQuickItem *>(QStringLiteral("field")), "2468");
    shot(QStringLiteral("07-vehicle-password"));
    tap(pageItem("saveButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));
    EXPECT_EQ(sim->control(QStringLiteral("vehicle-info"), {{"vehicleId", 302}}).toObject().value("pwd").toString(),
              QStringLiteral("2468"));
    Navigator::instance().toNamed(QStringLiteral("/vehicle-password-edit"), vehicleArgs(302));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/vehicle-password-edit")));
    EXPECT_EQ(pageItem("currentPwd")->property("text").toString(), QStringLiteral("当前密码: 2468"));
    tap(pageItem("leading"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));

    // The offline cabinet-open code of box 1.
    Navigator::instance().toNamed(QStringLiteral("/offline-qrcode"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/offline-qrcode")));
    EXPECT_EQ(pageItem("caption")->property("text").toString(), QStringLiteral("1号货箱开箱码"));
    EXPECT_TRUE(pageItem("qrCode")->isVisible());
    EXPECT_GT(pageItem("qrCode")->property("moduleCount").toInt(), 0);
    shot(QStringLiteral("08-offline-qrcode"));
    tap(pageItem("leading"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));
    logOut();
}

// The map view as the host registers it, placed in the running app: the demo scene sees the view
// created and exactly one "ended" for an animated move.
TEST_F(LoginFlowE2E, TheMapViewRunsInTheApp)
{
    QQmlComponent component(toolkit::Binding::ensureInitialized().qmlEngine(),
                            QUrl::fromLocalFile(QStringLiteral(MAP_DEMO_QML)));
    std::unique_ptr<QQuickItem> scene(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(scene) << component.errorString().toStdString();
    scene->setParentItem(window()->contentItem());
    scene->setZ(1000);
    const auto count = [&](const char *name) { return scene->property(name).toInt(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("createdCount") == 1; }, kWaitMs));
    QMetaObject::invokeMethod(scene.get(), "moveTo", Q_ARG(QVariant, true), Q_ARG(QVariant, 16), Q_ARG(QVariant, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("endedCount") == 1; }, kWaitMs));
    QTest::qWait(300);
    EXPECT_EQ(count("endedCount"), 1);
    EXPECT_GT(count("movingCount"), 1);
    shot(QStringLiteral("map-view-demo"));
}

TEST_F(LoginFlowE2E, HeldDriveButtonRepeatsAndReleasesWhenTheAppGoesToTheBackground)
{
    logIn("13800000002", QStringLiteral("/TenantModeTabView"));
    // The gallery's drive-button section as a page of its own on the app's navigator.
    Navigator::instance().to([] {
        return std::make_unique<gallery::GalleryHostView>(QStringList{QStringLiteral("CustomPressImageBtn")});
    });
    ASSERT_TRUE(waitForRoute(QStringLiteral("/GalleryHostView")));
    QQuickItem *button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *page = Navigator::instance().topRoute()->view()->item();
        button = page ? findItem(page, QStringLiteral("galleryForward")) : nullptr;
        return button && button->isVisible() && button->window() == window();
    }, kWaitMs));
    QTest::qWait(400); // the page's entrance
    QSignalSpy presses(button, SIGNAL(press()));
    QSignalSpy releases(button, SIGNAL(release()));

    const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QTest::mousePress(window(), Qt::LeftButton, {}, centre);
    ASSERT_TRUE(QTest::qWaitFor([&] { return presses.count() >= 10; }, kWaitMs));
    EXPECT_EQ(releases.count(), 0);
    shot(QStringLiteral("13-drive-button-held"));

    // The app goes to the background with the finger still down: the press ends there.
    toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Paused);
    EXPECT_EQ(releases.count(), 1);
    const qsizetype pressesAtPause = presses.count();
    QTest::qWait(200);
    EXPECT_EQ(presses.count(), pressesAtPause);
    toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Resumed);
    QTest::qWait(100);
    EXPECT_EQ(presses.count(), pressesAtPause);
    shot(QStringLiteral("14-drive-button-released-by-pause"));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(presses.count(), pressesAtPause);

    ASSERT_TRUE(Navigator::instance().back());
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));
    logOut();
}
