// The app against the station simulator, driven through its QML items as a person would:
// splash → login with an SMS code → the home of the account's kind, with the live counters
// arriving over socket.io; log-out returns to the login page. With BOOTVANE_E2E_SHOTS=<folder>
// every step is saved as a PNG for review.
#include "e2e_fixture.h"
#include "flows/logout_flow.h"
#include "gallery.h"
#include "toolkit/system_feedback.h"
#include "toolkit/lifecycle.h"
#include "toolkit/method_channel.h"
#include "utils/blue_tooth_util.h"
#include "utils/control_util.h"
#include "utils/http_util.h"
#include "widgets/url_util.h"
#include "data/models/vehicle_models.h"
#include "data/models/order_models.h"
#include "utils/overlay_state.h"
#include "widgets/dialog_util.h"
#include "widgets/reassign_reason_pick.h"
#include "widgets/vehicle_sheets.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QFile>
#include <QInputMethodEvent>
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

// Three accounts log in one after another in the same running app, so each part relies on the
// log-out before it. The last part changes the third account's review state in the simulator,
// which is why the test ends with a reset.
TEST_F(LoginFlowE2E, StationMasterAndVehicleManagerLogInSeeTheirHomesAndLogOut)
{
    // The fixture has to hand over an app still on its first page; the log-in starts from there.
    ASSERT_EQ(Navigator::instance().currentRoute(), "/splash-view");
    shot(QStringLiteral("01-splash"));

    // The station master: live counters arrive over socket.io once logged in.
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    shot(QStringLiteral("02-station-master-home"));
    auto sockets = Container::instance().find<app::SocketIoService>();
    // The socket may not exist yet right after the log-in, so the pointer is tested before its
    // connection state.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return sockets->currentSocket() && sockets->currentSocket()->isConnected(); }, kWaitMs));
    const QJsonObject counts = sim->control(QStringLiteral("counts"), {{"shopId", 101}}).toObject();
    ASSERT_FALSE(counts.isEmpty());
    // Requested only once the socket is connected, because a socket.io event sent earlier would
    // have no connection to arrive over.
    ASSERT_FALSE(sim->control(QStringLiteral("emit"), {{"shopId", 101}}).isUndefined());
    // Both sides go through the same model and back to JSON, so keys the model doesn't hold can't
    // make equal counters look different.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sockets->realTimeCount().toJson() == app::RealTimeCountModel::fromJson(counts).toJson(); },
        kWaitMs));
    // Shows that the match above was not between two sets of zeros.
    EXPECT_GT(*sockets->realTimeCount().pending, 0);
    // One step of the order life cycle moves an order; the home hears of it without asking.
    ASSERT_TRUE(sim->control(QStringLiteral("tick")).isArray());
    const QJsonObject ticked = sim->control(QStringLiteral("counts"), {{"shopId", 101}}).toObject();
    // If the step had changed nothing, the wait below would be met at once by the old counters and
    // prove nothing.
    ASSERT_NE(ticked, counts);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sockets->realTimeCount().toJson() == app::RealTimeCountModel::fromJson(ticked).toJson(); },
        kWaitMs));
    ASSERT_NO_FATAL_FAILURE(logOut());
    shot(QStringLiteral("03-logged-out"));

    // The vehicle manager reaches the vehicle-manager home, accepting the agreement in the
    // consent dialog that 登录 opens without the tick.
    ASSERT_NO_FATAL_FAILURE(logIn("13800000002", QStringLiteral("/TenantModeTabView"), Consent::Dialog));
    shot(QStringLiteral("04-vehicle-manager-home"));
    EXPECT_EQ(*Container::instance().find<app::UserService>()->currentUser().userType, 7);
    ASSERT_NO_FATAL_FAILURE(logOut());

    // An account still under review lands on the review page; "刷新" asks again and the page
    // stays while the review runs.
    ASSERT_NO_FATAL_FAILURE(logIn("13800000004", QStringLiteral("/InreviewPageView")));
    // Taken once and read again after the restart at the splash page, so the later checks see the
    // review flag change on this same object.
    auto users = Container::instance().find<app::UserService>();
    QPointer<QQuickItem> review = topItem();
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(review); }, kWaitMs));
    EXPECT_EQ(e2e::textOf(pageItem("notice")), QStringLiteral("您的torvi站长账号 已在审核中"));
    QTest::qWait(300);
    shot(QStringLiteral("05-in-review"));
    tap(pageItem("refreshButton"));
    // The request count rises when the simulator receives the call, before the app has dealt with
    // the answer. The loading overlay being gone as well marks the end of the round trip.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return e2e::requestCount(sim, QStringLiteral("/login/get_review_status")) == 1
                   && !app::OverlayState::instance().loadingVisible();
        },
        kWaitMs));
    // Time for an unwanted page change to show itself; without it the route check could pass just
    // before the app moves on.
    QTest::qWait(300);
    EXPECT_EQ(Navigator::instance().currentRoute(), QStringLiteral("/InreviewPageView"));
    EXPECT_TRUE(users->inReview());

    // Once the review is over the same tap restarts at the splash page and opens the home of the
    // station master's shop.
    ASSERT_FALSE(
        sim->control(QStringLiteral("review"), {{"mobile", "13800000004"}, {"reviewState", "approved"}}).isUndefined());
    tap(pageItem("refreshButton"));
    // The restarted splash has a different route name from the "/splash-view" seen at start-up. It
    // is a passing stage, so it is awaited before the home and not looked for afterwards.
    ASSERT_TRUE(waitForRoute(QStringLiteral("/SplashViewView")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    // Two requests for two taps: the page did not ask on its own in between.
    EXPECT_EQ(e2e::requestCount(sim, QStringLiteral("/login/get_review_status")), 2);
    EXPECT_FALSE(users->inReview());
    // A missing type becomes -1 and fails the comparison, where dereferencing an empty optional
    // would be undefined.
    EXPECT_EQ(users->currentUser().userType.value_or(-1), 4);
    EXPECT_EQ(users->currentUser().shopName, QStringLiteral("酒仙桥配送站"));
    // Depth 1 means the home stands alone: neither the review page nor the splash is left beneath
    // it to go back to.
    EXPECT_EQ(Navigator::instance().depth(), 1);
    shot(QStringLiteral("06-review-over-home"));
    ASSERT_NO_FATAL_FAILURE(logOut());
    // The approval is state in the simulator, not in the app, so logging out doesn't undo it.
    // Tests that run later need the accounts as they were.
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
}

// Checks both results of one tap on the tick square: the selection changes and the feedback
// counter goes up by exactly one.
TEST_F(LoginFlowE2E, TickSquareGivesTheTapFeedback)
{
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    // The gallery's tick-square section as a page of its own on the app's navigator.
    Navigator::instance().to(
        [] { return std::make_unique<gallery::GalleryHostView>(QStringList{QStringLiteral("SquareSelectWidget")}); });
    ASSERT_TRUE(waitForRoute(QStringLiteral("/GalleryHostView")));
    QQuickItem *widget = nullptr;
    // The item is looked up afresh on each poll, so no pointer from an earlier poll is used. It
    // also has to belong to the app's window, since the mouse events below are sent to that
    // window.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QPointer<QQuickItem> page = topItem();
            widget = page ? findItem(page, QStringLiteral("gallerySquareUnticked")) : nullptr;
            return widget && widget->isVisible() && widget->window() == window();
        },
        kWaitMs));
    // The inner square takes the tap while the widget around it carries the selected property, so
    // both are held across the waits.
    const HeldItem square(findItem(widget, QStringLiteral("square")));
    ASSERT_NE(square.get(), nullptr);
    const HeldItem ticked(widget);
    // A position worked out while the page is still moving in would miss the square.
    QTest::qWait(400); // the page's entrance
    // The counter is static and earlier taps have already raised it, so the difference is checked:
    // with 3 before, it has to be 4 after.
    const int before = toolkit::SystemFeedback::tapCount();
    ASSERT_TRUE(square.stillThere());
    tap(square.get());
    ASSERT_TRUE(waitUntil(
        ticked, [&] { return ticked->property("selected").toBool(); }, kWaitMs));
    EXPECT_EQ(toolkit::SystemFeedback::tapCount(), before + 1);
    shot(QStringLiteral("07-tick-square"));

    ASSERT_TRUE(Navigator::instance().back());
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
}

// Runs on real time, not a faked clock. The text is read four times: at first, after two seconds,
// on going to the background and after coming back, and each reading is compared with an earlier
// one.
TEST_F(LoginFlowE2E, CountdownLabelsRunOnTheLiveClockAndCatchUpAfterAPause)
{
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    // The gallery's countdown section as a page of its own on the app's navigator.
    Navigator::instance().to(
        [] { return std::make_unique<gallery::GalleryHostView>(QStringList{QStringLiteral("CommonCountdownView")}); });
    ASSERT_TRUE(waitForRoute(QStringLiteral("/GalleryHostView")));
    // The section's rows come from repeaters: findItem searches the visual tree.
    QQuickItem *text = nullptr;
    // The label exists before its text is filled in, so an empty text counts as not ready. The
    // inner text is an object child of the label and can be reached with findChild.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem *label = findItem(topItem(), QStringLiteral("boardCountdown"));
            text = label ? label->findChild<QQuickItem *>(QStringLiteral("countdownText")) : nullptr;
            return text && !text->property("text").toString().isEmpty();
        },
        kWaitMs));
    // The label, held across the waits; each read after a wait asserts it is still there.
    const HeldItem label(text);
    // A label that has gone reads as an empty string, which would pass a check for "different from
    // before". That is why the waits are followed by an assertion that the label is still there.
    const auto shown = [&] { return label ? label->property("text").toString() : QString(); };
    const QString first = shown();
    EXPECT_TRUE(first.startsWith(QStringLiteral("到站剩余"))) << first.toStdString();
    shot(QStringLiteral("05-countdown-labels"));

    // Two real seconds: the label moved.
    QTest::qWait(2100);
    ASSERT_TRUE(label.stillThere());
    const QString moved = shown();
    EXPECT_NE(moved, first);

    // In the background the labels stand still; back in the foreground they catch up.
    toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Paused);
    // Read after the pause has been set; a reading taken before it could still be followed by one
    // last step.
    const QString frozen = shown();
    QTest::qWait(2100);
    ASSERT_TRUE(label.stillThere());
    EXPECT_EQ(shown(), frozen);
    toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Resumed);
    EXPECT_TRUE(waitUntil(
        label, [&] { return shown() != frozen; }, 1500));
    ASSERT_TRUE(label.stillThere());
    // Drops the four-character prefix and one trailing unit character, so "到站剩余58秒" gives 58. A
    // text with anything other than digits between the two gives 0, because toInt fails on it.
    const auto secondsIn = [](const QString &text) {
        return text.mid(QStringLiteral("到站剩余").size()).chopped(1).toInt();
    };
    // The pause lasted over two seconds, so a label frozen at 58 must now show 56 or less. One
    // that merely went on from where it stopped would show 57 at its first change and fail.
    EXPECT_LE(secondsIn(shown()), secondsIn(frozen) - 2);
    shot(QStringLiteral("06-countdown-labels-after-pause"));

    ASSERT_TRUE(Navigator::instance().back());
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
}

// The vehicle manager's vehicle tools, pushed with the arguments their openers pass: the vehicle
// page gives the vehicle as the list delivered it; the statistics tab gives nothing.
TEST_F(LoginFlowE2E, VehicleManagerReadsTyresChangesThePasswordAndShowsTheOfflineCode)
{
    ASSERT_NO_FATAL_FAILURE(logIn("13800000002", QStringLiteral("/TenantModeTabView")));
    // The vehicle is fetched from the simulator at every call. The second opening of the password
    // page depends on this, since its arguments have to carry the password saved by the first.
    const auto vehicleArgs = [](qint64 id) {
        const QJsonObject json = sim->control(QStringLiteral("vehicle-info"), {{"vehicleId", id}}).toObject();
        return QVariantMap{{QStringLiteral("vehicle"), QVariant::fromValue(app::VehicleModel::fromJson(json))}};
    };
    // Several blocks hold children of the same name, so the search goes through the block. A
    // missing block or child gives an empty string, which lets a wait continue.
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
    // Only one tyre value is changed and the page isn't touched afterwards, so the new number can
    // reach the first tyre only if the page fetches it by itself.
    ASSERT_FALSE(sim->control(QStringLiteral("tyres"), {{"vehicleId", 301}, {"values", QVariantMap{{"tplf", 95}}}})
                     .isUndefined());
    ASSERT_TRUE(QTest::qWaitFor([&] { return textIn("tyre0", "value") == QStringLiteral("95"); }, kWaitMs));
    shot(QStringLiteral("06-tire-pressure-changed"));
    tap(pageItem("leading"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));

    // The cargo-box password: saved, and the vehicle carries it afterwards.
    Navigator::instance().toNamed(QStringLiteral("/vehicle-password-edit"), vehicleArgs(302));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/vehicle-password-edit")));
    // Both rows name their input "field", so each is reached through its own row.
    QQuickItem *newRow = pageItem("newPwdRow");
    QQuickItem *confirmRow = pageItem("confirmPwdRow");
    ASSERT_TRUE(newRow && confirmRow);
    typeInto(newRow->findChild<QQuickItem *>(QStringLiteral("field")), "2468");
    typeInto(confirmRow->findChild<QQuickItem *>(QStringLiteral("field")), "2468");
    shot(QStringLiteral("07-vehicle-password"));
    tap(pageItem("saveButton"));
    // Nothing here presses back: the page leaves by itself after saving. Waiting for that also
    // makes sure the save is over before the simulator is asked for the password.
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));
    EXPECT_EQ(sim->control(QStringLiteral("vehicle-info"), {{"vehicleId", 302}}).toObject().value("pwd").toString(),
              QStringLiteral("2468"));
    // Opened a second time to see the stored password from the app's side, after the simulator's
    // own record has been checked.
    Navigator::instance().toNamed(QStringLiteral("/vehicle-password-edit"), vehicleArgs(302));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/vehicle-password-edit")));
    EXPECT_EQ(e2e::textOf(pageItem("currentPwd")), QStringLiteral("当前密码: 2468"));
    tap(pageItem("leading"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));

    // The offline cabinet-open code of box 1.
    Navigator::instance().toNamed(QStringLiteral("/offline-qrcode"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/offline-qrcode")));
    EXPECT_EQ(e2e::textOf(pageItem("caption")), QStringLiteral("1号货箱开箱码"));
    EXPECT_TRUE(e2e::isShown(pageItem("qrCode")));
    // A visible item could still be blank; a module count above zero shows that a code was really
    // built.
    EXPECT_GT(e2e::propertyOf(pageItem("qrCode"), "moduleCount").toInt(), 0);
    shot(QStringLiteral("08-offline-qrcode"));
    tap(pageItem("leading"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
}

// The map view as the host registers it, placed in the running app: the demo scene sees the view
// created and exactly one "ended" for an animated move.
TEST_F(LoginFlowE2E, TheMapViewRunsInTheApp)
{
    // Created on the running app's own QML engine, because types and view factories registered
    // there aren't known to a separate engine.
    QQmlComponent component(toolkit::Binding::ensureInitialized().qmlEngine(),
                            QUrl::fromLocalFile(QStringLiteral(MAP_DEMO_QML)));
    // The unique_ptr owns the scene. If loading fails or the root isn't an item the pointer is
    // null, and the assertion prints the component's errors.
    std::unique_ptr<QQuickItem> scene(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(scene) << component.errorString().toStdString();
    // This sets only the visual parent and leaves ownership with the unique_ptr, so the scene
    // leaves the window when the test ends. The high z puts it above the app's pages.
    scene->setParentItem(window()->contentItem());
    scene->setZ(1000);
    const auto count = [&](const char *name) { return scene->property(name).toInt(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("createdCount") == 1; }, kWaitMs));
    // A QML function with untyped parameters takes QVariant arguments, so each value is wrapped as
    // one; with plain types the call would not find the function.
    QMetaObject::invokeMethod(scene.get(), "moveTo", Q_ARG(QVariant, true), Q_ARG(QVariant, 16), Q_ARG(QVariant, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("endedCount") == 1; }, kWaitMs));
    // The wait above returns at the first "ended". This pause gives a second one the time to
    // arrive, so the check for exactly 1 means something.
    QTest::qWait(300);
    EXPECT_EQ(count("endedCount"), 1);
    // More than one "moving" shows that the view passed through positions on the way and didn't
    // jump to its target.
    EXPECT_GT(count("movingCount"), 1);
    shot(QStringLiteral("map-view-demo"));
}

namespace {

/// A page holding one order card, the way the order pages give it its order.
class OrderCardPage : public pagekit::View
{
    Q_OBJECT

public:
    OrderCardPage(const QUrl &source, app::TaskModel task)
        : View(source)
        , m_task(std::move(task))
    {
    }
    // The page declares the order as a required property, so it has to be supplied while the
    // component is being created. Setting it afterwards would be too late and creation would fail.
    [[nodiscard]] QVariantMap initialProperties() const override
    {
        return {{QStringLiteral("task"), QVariant::fromValue(m_task)}};
    }

private:
    // Kept as a copy, so the page doesn't depend on the caller's order once it has been
    // constructed.
    app::TaskModel m_task;
};

// Held as text and written to a temporary file by the test, because the view loads its page from a
// URL. With x at 10 and a width 20 less than the page's, the card has a margin of 10 on both
// sides.
constexpr auto kOrderCardPage = R"(
import QtQuick
import App

Rectangle {
    required property var task
    color: "#F4F6FA"
    OrderTaskItem {
        objectName: "orderCard"
        x: 10
        y: 60
        width: parent.width - 20
        task: parent.task
        showType: 0
    }
}
)";

/// What the URL launcher's native half has launched so far.
QStringList launchedUrls()
{
    // The channel answers asynchronously, so this turns the call into a blocking one by running
    // the event loop until the reply sets the flag. Without a reply within 2 seconds the list is
    // returned empty. The callback writes to locals by reference and so is valid only while this
    // function runs.
    bool answered = false;
    QStringList urls;
    QObject context;
    toolkit::MethodChannel(QStringLiteral("bootvane/url_launcher"), toolkit::Binding::ensureInitialized().messenger())
        .invokeMethod(QStringLiteral("launchedUrls"), {}, &context, [&](const toolkit::MethodResult &r) {
            for (const QVariant &u : r.value.toList())
                urls.append(u.toString());
            answered = true;
        });
    (void)QTest::qWaitFor([&] { return answered; }, 2000);
    return urls;
}

} // namespace

// Takes one order from the simulator through both address actions on its card. The order is kept
// as raw JSON beside the parsed model, so that the expected map link can be built from what the
// simulator delivered.
TEST_F(LoginFlowE2E, OrderCardCopiesTheAddressAndNavigatesWithTheChosenMap)
{
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    // A live order of the station, as the order lists serve it.
    const QJsonArray orders = sim->control(QStringLiteral("orders"), {{"shopId", 101}, {"full", 1}}).toArray();
    QJsonObject order;
    // Takes the first order that has both a non-empty address and a location object: the copy step
    // needs the first, the navigation step the second.
    for (const QJsonValue &each : orders) {
        const QJsonObject o = each.toObject();
        if (!o.value(QStringLiteral("deliveryAddress")).toString().isEmpty()
            && o.value(QStringLiteral("deliveryLocation")).isObject()) {
            order = o;
            break;
        }
    }
    ASSERT_FALSE(order.isEmpty()) << "no order with an address and a location";
    const app::TaskModel task = app::TaskModel::fromJson(order);

    // The folder and the page file in it are deleted when this object goes out of scope, so it is
    // declared here to last for the whole test.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile page(folder.filePath(QStringLiteral("OrderCardPage.qml")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(kOrderCardPage);
    // Closing flushes the text to disk; the QML engine opens the file by name and would otherwise
    // find it empty or cut short.
    page.close();
    Navigator::instance().to(
        [&] { return std::make_unique<OrderCardPage>(QUrl::fromLocalFile(page.fileName()), task); });
    QQuickItem *card = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QPointer<QQuickItem> item = topItem();
            card = item ? findItem(item, QStringLiteral("orderCard")) : nullptr;
            return card && card->isVisible() && card->window() == window();
        },
        kWaitMs));
    QTest::qWait(400); // the page's entrance
    QQuickItem *title = findItem(card, QStringLiteral("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), task.title.value_or(QString()));
    shot(QStringLiteral("09-order-card"));

    // A long press on the address copies it as the order has it.
    QQuickItem *address = findItem(card, QStringLiteral("address"));
    ASSERT_NE(address, nullptr);
    // Emptied first, so that a matching text afterwards can't be left over from an earlier copy.
    QGuiApplication::clipboard()->clear();
    const QPoint onAddress = address->mapToScene(QPointF(address->width() / 2, address->height() / 2)).toPoint();
    QTest::mousePress(window(), Qt::LeftButton, {}, onAddress);
    // One second is longer than Qt's default press-and-hold interval of 800 ms. The wait also
    // keeps the event loop running, which the hold timer needs in order to fire.
    QTest::qWait(1000);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, onAddress);
    ASSERT_TRUE(QTest::qWaitFor([] { return app::OverlayState::instance().toastText() == QStringLiteral("拷贝成功"); },
                                kWaitMs));
    EXPECT_EQ(app::OverlayState::instance().toastGravity(), app::OverlayState::ToastGravity::Bottom);
    // The dereference is covered by the search above, which accepted only an order with an
    // address.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), *task.deliveryAddress);
    shot(QStringLiteral("10-order-card-copied"));

    // Navigation: the map chooser, then "高德地图" launches its link to the delivery point.
    qputenv("BOOTVANE_URL_LAUNCHER_SCHEMES", "amapuri=1");
    // Both variables are set before the tap and removed after the check. The environment belongs
    // to the whole process, so they would otherwise stay in force for later tests.
    qputenv("BOOTVANE_URL_LAUNCHER_DRY_RUN", "1");
    // The launcher's list keeps growing, so the tap is recognised by one entry more than at this
    // point.
    const int launchedBefore = int(launchedUrls().size());
    tap(findItem(card, QStringLiteral("navigationTapArea")));
    QQuickItem *amap = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QPointer<QQuickItem> sheet = topItem();
            amap = sheet ? findItem(sheet, QStringLiteral("amapRow")) : nullptr;
            return amap && amap->isVisible() && amap->window() == window();
        },
        kWaitMs));
    QTest::qWait(400); // the sheet's entrance
    shot(QStringLiteral("11-order-card-map-chooser"));
    tap(amap);
    QStringList launched;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            launched = launchedUrls();
            return launched.size() == launchedBefore + 1;
        },
        kWaitMs));
    // Coordinates come from the order's JSON and not from the parsed task, so a location misread
    // by the model would show up as a different link.
    const QJsonObject location = order.value(QStringLiteral("deliveryLocation")).toObject();
    EXPECT_EQ(launched.last().toStdString(),
              app::UrlUtil::navigationUrl(app::MapType::amap, location.value(QStringLiteral("lat")).toDouble(),
                                          location.value(QStringLiteral("lng")).toDouble())
                  .toStdString());
    // Fixed text, so the scheme and feature name stay pinned even if navigationUrl, which supplies
    // the expected value above, changes.
    EXPECT_TRUE(launched.last().startsWith(QStringLiteral("amapuri://openFeature?featureName=OnRideNavi")));
    qunsetenv("BOOTVANE_URL_LAUNCHER_SCHEMES");
    qunsetenv("BOOTVANE_URL_LAUNCHER_DRY_RUN");

    // Goes back until the home is on top, whether or not the chooser closed itself after the
    // choice. It also ends when back() returns false, and the wait below then decides.
    while (Navigator::instance().currentRoute() != QStringLiteral("/MainTabView") && Navigator::instance().back()) {}
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
}

// Works on the static Bluetooth helper directly, without logging in. It connects, gains control,
// disconnects, and then asks the simulator whether the vehicle is free again.
TEST_F(LoginFlowE2E, BluetoothLinkFindsTheSimulatedVehicleDrivesItAndDropsCleanly)
{
    using app::BlueToothUtil;
    using app::ConnectState;
    using app::ControlUtil;
    int discovered = 0;
    int lost = 0;
    QObject panel;
    // The handlers are set before the connection is started, so that a quick discovery can't go
    // uncounted.
    BlueToothUtil::setOnServicesDiscovered(&panel, [&] { ++discovered; });
    BlueToothUtil::setOnDisconnect(&panel, [&] { ++lost; });
    BlueToothUtil::initWithSlaverDeviceName(QStringLiteral("TV-0301"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return discovered == 1; }, kWaitMs));
    EXPECT_EQ(BlueToothUtil::currState().value(), ConnectState::connected);
    int seq = 0;
    // One command may not be enough to be granted control, so each poll sends another and then
    // leaves 150 ms for the answer. The sequence number runs on across polls: 0, 1, 2 and so
    // forth.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            BlueToothUtil::sendData(ControlUtil::encodeCmd(30, false, true, seq++));
            QTest::qWait(150);
            return ControlUtil::controlGranted;
        },
        kWaitMs));
    bool done = false;
    BlueToothUtil::disconnect([&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs));
    // A disconnect asked for by the app is reported to the handler too, and just once.
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(BlueToothUtil::currState().value(), ConnectState::disconnect);
    const QJsonObject vehicle = sim->control(QStringLiteral("rc-vehicle"), {{"vehicleId", 301}}).toObject();
    // isNull() is true for an explicit JSON null but not for a missing key, so the simulator has
    // to name the holder and say there is none.
    EXPECT_TRUE(vehicle.value("holder").isNull()) << "the vehicle is still held by the link";
    // The handlers refer to local counters, so they are taken out of the static helper before
    // those locals go away.
    BlueToothUtil::setOnServicesDiscovered(nullptr, {});
    BlueToothUtil::setOnDisconnect(nullptr, {});
}

// One mouse press is held through the whole test and let go only after the app has been paused and
// resumed. What is counted are the button's own press and release signals, not the mouse events.
TEST_F(LoginFlowE2E, HeldDriveButtonRepeatsAndReleasesWhenTheAppGoesToTheBackground)
{
    ASSERT_NO_FATAL_FAILURE(logIn("13800000002", QStringLiteral("/TenantModeTabView")));
    // The gallery's drive-button section as a page of its own on the app's navigator.
    Navigator::instance().to(
        [] { return std::make_unique<gallery::GalleryHostView>(QStringList{QStringLiteral("CustomPressImageBtn")}); });
    ASSERT_TRUE(waitForRoute(QStringLiteral("/GalleryHostView")));
    QQuickItem *button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QPointer<QQuickItem> page = topItem();
            button = page ? findItem(page, QStringLiteral("galleryForward")) : nullptr;
            return button && button->isVisible() && button->window() == window();
        },
        kWaitMs));
    QTest::qWait(400); // the page's entrance
    // The string form is used because the signals belong to the button's own type, while the
    // pointer here is a plain QQuickItem with no such members.
    QSignalSpy presses(button, SIGNAL(press()));
    QSignalSpy releases(button, SIGNAL(release()));

    const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QTest::mousePress(window(), Qt::LeftButton, {}, centre);
    // Ten press signals from a single mouse press can only come from the button's repetition.
    ASSERT_TRUE(QTest::qWaitFor([&] { return presses.count() >= 10; }, kWaitMs));
    EXPECT_EQ(releases.count(), 0);
    shot(QStringLiteral("13-drive-button-held"));

    // The app goes to the background with the finger still down: the press ends there.
    toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Paused);
    // Checked with no wait in between: the release has to be sent while the state change is being
    // handled, not at some later turn of the event loop.
    EXPECT_EQ(releases.count(), 1);
    const qsizetype pressesAtPause = presses.count();
    // Long enough for a repetition that had not been stopped to show as an extra press.
    QTest::qWait(200);
    EXPECT_EQ(presses.count(), pressesAtPause);
    toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Resumed);
    QTest::qWait(100);
    // The mouse button has not been let go, yet coming back must not start the repetition again;
    // that takes a new press.
    EXPECT_EQ(presses.count(), pressesAtPause);
    shot(QStringLiteral("14-drive-button-released-by-pause"));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(presses.count(), pressesAtPause);

    ASSERT_TRUE(Navigator::instance().back());
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
}

// Two sheets in two log-ins. The reason sheet is checked for what it passes to its callback and
// when it closes, the start-up sheet for the stage it names as the vehicle changes under it.
TEST_F(LoginFlowE2E, ReasonSheetOverTheHomeAndStartUpSheetForTheVehicleManager)
{
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    // An order as the simulator lists it.
    std::optional<app::TaskModel> order;
    QObject context;
    app::HttpUtil::create()->post(
        QStringLiteral("/shop/order/list_info"), QVariantMap{{"pageNo", 0}, {"pageSize", 10}, {"status", 0}}, &context,
        [&](const app::HttpUtil::Reply &reply) {
            // A failed request or an empty list leaves the order unset, so the wait below times
            // out and the test stops before using it.
            const QJsonArray orders = reply ? reply->value(QStringLiteral("orders")).toArray() : QJsonArray{};
            if (!orders.isEmpty())
                order = app::TaskModel::fromJson(orders.first().toObject());
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.has_value(); }, kWaitMs));
    ASSERT_TRUE(order->title.has_value());

    // The callback receives its values by reference, so they are copied here to be read after it
    // has returned.
    struct Call
    {
        qint64 value;
        QString name;
        QString text;
    };
    QList<Call> calls;
    app::DialogUtil::showReassign(
        [&](const app::AbnormalType &reason, const QString &text) {
            calls.append({reason.value, reason.name, text});
        },
        *order, QStringLiteral("王小明"));
    // Checked at once: showing the sheet opens it and returns without waiting for a choice, which
    // arrives later through the callback.
    ASSERT_TRUE(Navigator::instance().isBottomSheetOpen());
    QPointer<QQuickItem> sheet = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet && sheet->window() == window() && sheet->isVisible(); }, kWaitMs));
    QTest::qWait(400); // the sheet's entrance
    // The heading holds the title in HTML-escaped form, so a title with "&" or angle brackets
    // would not be found there unescaped.
    EXPECT_TRUE(e2e::textOf(findItem(sheet, QStringLiteral("heading"))).contains(order->title->toHtmlEscaped()));
    tap(findItem(sheet, QStringLiteral("reason7")));
    const HeldItem field(findItem(sheet, QStringLiteral("reasonField")));
    tap(field.get());
    ASSERT_TRUE(field.stillThere());
    // The text is sent as an input-method commit because Chinese characters don't come from single
    // key presses. sendEvent delivers it before returning, so an event on the stack is fine.
    QInputMethodEvent typed; // what an input method commits
    typed.setCommitString(QStringLiteral("顾客改约"));
    QCoreApplication::sendEvent(field.get(), &typed);
    shot(QStringLiteral("reason-sheet"));
    tap(findItem(sheet, QStringLiteral("confirmButton")));
    // No wait is needed after the tap: the callback runs while the tap is handled. The size is
    // asserted before element 0 is read.
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].value, 7);
    EXPECT_EQ(calls[0].name, "其他原因");
    EXPECT_EQ(calls[0].text, "顾客改约");
    // Confirming reports the reason but leaves the sheet open. Cancelling closes it and makes no
    // further call, so the count stays at 1.
    EXPECT_TRUE(Navigator::instance().isBottomSheetOpen());
    tap(findItem(sheet, QStringLiteral("cancelButton")));
    EXPECT_FALSE(Navigator::instance().isBottomSheetOpen());
    EXPECT_EQ(Navigator::instance().currentRoute(), "/MainTabView");
    EXPECT_EQ(calls.size(), 1);
    ASSERT_NO_FATAL_FAILURE(logOut());

    // The vehicle manager: the start-up progress sheet over a vehicle switching on.
    ASSERT_NO_FATAL_FAILURE(logIn("13800000002", QStringLiteral("/TenantModeTabView")));
    // The vehicle as the simulator reports it, stepped through a start-up as the page's polls
    // would replace it.
    const app::VehicleModel listed = app::VehicleModel::fromJson(
        sim->control(QStringLiteral("vehicle-info"), {{"vehicleId", 301}}).toObject());
    ASSERT_TRUE(listed.id.has_value());
    // Copies the listed vehicle and replaces just the three fields that the stages are told apart
    // by here; everything else stays as the simulator gave it.
    const auto vehicleAt = [&](std::optional<app::VehicleStatus> open, qint64 network, bool operateAble) {
        app::VehicleModel vehicle = listed;
        vehicle.openStatus = open;
        vehicle.networkStatus = network;
        vehicle.operateAble = operateAble;
        return vehicle;
    };
    // The sheet gets the address of this local, so the object has to outlive it; the sheet is
    // closed before the end of the test.
    app::VehicleObservable vehicle(vehicleAt(app::VehicleStatus::ShutdownInProgress, 0, false));
    app::DialogUtil::showStartUpProgress(&vehicle);
    const auto view = topView<app::StartUpProgressView>();
    ASSERT_TRUE(view.stillThere());
    const HeldItem progress(view->item());
    ASSERT_TRUE(found(progress.get(), QStringLiteral("the start-up sheet")));
    ASSERT_TRUE(waitUntil(
        progress, [&] { return progress->window() == window() && progress->isVisible(); }, kWaitMs));
    // The rows are run from top to bottom as one start-up. With the status at Startup, three names
    // are possible: network 0 gives "connecting", network 1 gives "Initializing", and operateAble
    // on top of that gives "completed".
    const struct
    {
        app::VehicleModel model;
        const char *status;
    } steps[] = {
        {vehicleAt(app::VehicleStatus::ShutdownInProgress, 0, false), "power_off"},
        {vehicleAt(app::VehicleStatus::Shutdown, 0, false), "starting"},
        {vehicleAt(app::VehicleStatus::Startup, 0, false), "connecting"},
        {vehicleAt(app::VehicleStatus::Startup, 1, false), "Initializing"},
        {vehicleAt(app::VehicleStatus::Startup, 1, true), "completed"},
    };
    int index = 0;
    for (const auto &step : steps) {
        // The new stage is read straight after this call, so the sheet has to follow the vehicle
        // synchronously.
        vehicle.setVehicle(step.model);
        ASSERT_TRUE(view.stillThere());
        EXPECT_EQ(view->state()->statusName(), QStringLiteral("StartUpStatus.") + step.status);
        shot(QStringLiteral("start-up-%1-%2").arg(++index).arg(QString::fromLatin1(step.status)));
    }
    ASSERT_TRUE(progress.stillThere());
    tap(findItem(progress.get(), QStringLiteral("closeIcon")));
    EXPECT_FALSE(Navigator::instance().isBottomSheetOpen());
    EXPECT_EQ(Navigator::instance().currentRoute(), "/TenantModeTabView");
    ASSERT_NO_FATAL_FAILURE(logOut());
}

// The vehicle manager's statistics charts, shown through the gallery's chart section as a page of
// the app's navigator: the bars grow to full length, and a flick reaches the last station.
TEST_F(LoginFlowE2E, VehicleManagerChartsGrowAndTheColumnChartFlicksToItsEnd)
{
    // Growth has to be complete before the drag, because the last check is that scrolling leaves
    // the progress at 1.
    ASSERT_NO_FATAL_FAILURE(logIn("13800000002", QStringLiteral("/TenantModeTabView")));
    Navigator::instance().to([] {
        return std::make_unique<gallery::GalleryHostView>(
            QStringList{QStringLiteral("AnimatedVerticalBarChart"), QStringLiteral("AnimatedHorizontalBarChart")});
    });
    ASSERT_TRUE(waitForRoute(QStringLiteral("/GalleryHostView")));
    QList<QQuickItem *> charts;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QPointer<QQuickItem> page = topItem();
            // Emptied on each poll; a chart found in an earlier poll would otherwise be counted
            // again and could make up the 2. The order of the names fixes index 0 as the column
            // chart and 1 as the bar chart.
            charts.clear();
            for (const char *name : {"galleryColumnChart12", "galleryBarChartWhole"}) {
                if (QQuickItem *chart = page ? findItem(page, QString::fromLatin1(name)) : nullptr)
                    charts.append(chart);
            }
            return charts.size() == 2 && charts[0]->window() == window();
        },
        kWaitMs));
    // The charts, held across the waits.
    const QList<HeldItem> held{HeldItem(charts[0]), HeldItem(charts[1])};
    for (const HeldItem &chart : held)
        ASSERT_TRUE(waitUntil(
            chart, [&] { return chart->property("progress").toReal() >= 1; }, kWaitMs));
    shot(QStringLiteral("09-charts-grown"));

    // A finger drags the column chart leftwards until it stops at its end.
    ASSERT_TRUE(held[0].stillThere());
    const HeldItem flick(findItem(held[0].get(), QStringLiteral("chartFlick")));
    ASSERT_NE(flick.get(), nullptr);
    flick->setProperty("contentX", 0);
    // The largest scroll position is the content's width less the visible width: 900 of content in
    // a view of 350 ends at 550. At zero or below nothing could be scrolled, hence the assertion.
    const qreal end = flick->property("contentWidth").toReal() - flick->width();
    ASSERT_GT(end, 0);
    // At most 4 drags, fewer once the position is within half a pixel of the end, so different
    // window widths are covered without a fixed count.
    for (int drag = 0; drag < 4 && flick->property("contentX").toReal() < end - 0.5; ++drag) {
        const QPoint from = flick->mapToScene(QPointF(flick->width() - 20, flick->height() / 2)).toPoint();
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        // Twenty moves of 15 pixels, 8 ms apart, add up to the 300 at which the button is
        // released. Small steps let the view take them as a drag with a speed.
        for (int step = 1; step <= 20; ++step)
            QTest::mouseMove(window(), from - QPoint(step * 15, 0), 8);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, from - QPoint(300, 0), 8);
        // After the release the content glides on and may swing back from its edge, so the
        // position is final only once it has stopped.
        EXPECT_TRUE(waitUntil(
            flick, [&] { return !flick->property("moving").toBool(); }, kWaitMs));
        ASSERT_TRUE(flick.stillThere());
    }
    EXPECT_NEAR(flick->property("contentX").toReal(), end, 0.5);
    ASSERT_TRUE(held[0].stillThere());
    // Scrolling must not start the growth again: the progress is still at its full value.
    EXPECT_DOUBLE_EQ(held[0]->property("progress").toReal(), 1.0);
    shot(QStringLiteral("10-column-chart-at-its-end"));

    ASSERT_TRUE(Navigator::instance().back());
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
}

// Two log-ins, each opening one gallery section and comparing two readings taken some time apart,
// to show that the tag changes without any input.
TEST_F(LoginFlowE2E, StateTagsFollowTheLiveClockAndThePowerTagBlinks)
{
    // Uses EXPECT because the fatal assertions return without a value, which a lambda returning a
    // pointer doesn't allow. Callers therefore check the result for null before using it.
    const auto openSection = [&](const QString &component, const QString &name) {
        // The name is captured by value, so the page factory doesn't depend on how long the
        // parameter lives.
        Navigator::instance().to(
            [component] { return std::make_unique<gallery::GalleryHostView>(QStringList{component}); });
        EXPECT_TRUE(waitForRoute(QStringLiteral("/GalleryHostView")));
        QQuickItem *found = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QPointer<QQuickItem> page = topItem();
                found = page ? findItem(page, name) : nullptr;
                return found && found->isVisible() && found->window() == window();
            },
            kWaitMs))
            << name.toStdString();
        return found;
    };

    // The station master: a working-state tag's counter moves with the app's clock.
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    QQuickItem *tag = openSection(QStringLiteral("WorkTagWithCount"), QStringLiteral("galleryWorkTagCounting"));
    ASSERT_NE(tag, nullptr);
    const HeldItem counter(findItem(tag, QStringLiteral("counterText")));
    ASSERT_NE(counter.get(), nullptr);
    const QString first = counter->property("text").toString();
    EXPECT_TRUE(first.endsWith(QStringLiteral("秒"))) << first.toStdString();
    shot(QStringLiteral("12-state-tags"));
    // Over two seconds, so a counter showing seconds has to change at least once even if the first
    // reading came right after a step.
    QTest::qWait(2100);
    ASSERT_TRUE(counter.stillThere());
    EXPECT_NE(counter->property("text").toString(), first);
    ASSERT_TRUE(Navigator::instance().back());
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());

    // The vehicle manager: a vehicle switching on shows "开机中", fading in and out.
    ASSERT_NO_FATAL_FAILURE(logIn("13800000002", QStringLiteral("/TenantModeTabView")));
    QQuickItem *power = openSection(QStringLiteral("PowerTag"), QStringLiteral("galleryPowerStarting"));
    ASSERT_NE(power, nullptr);
    const HeldItem text(findItem(power, QStringLiteral("powerText")));
    ASSERT_NE(text.get(), nullptr);
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("开机中"));
    EXPECT_TRUE(text->property("blink").toBool());
    // The blink flag says only that fading is asked for. Two opacity readings 300 ms apart show
    // that it is really running; a text at rest would give the same value twice.
    const qreal before = text->property("glyphOpacity").toReal();
    QTest::qWait(300);
    ASSERT_TRUE(text.stillThere());
    EXPECT_NE(text->property("glyphOpacity").toReal(), before);
    shot(QStringLiteral("13-power-tags"));
    ASSERT_TRUE(Navigator::instance().back());
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
}

#include "login_flow_e2e_test.moc"
