// The station master's home against the station simulator: login lands on it, the rider tab
// shows the station's riders regrouped with their counts, the resting tab asks for status 0,
// the vehicle tab shows the vehicles without asking for the riders again, a reply without its
// list shows the error view whose retry recovers, and the settings icon opens the settings.
#include "e2e_fixture.h"

#include <QJsonArray>

using e2e::AppE2E;
using e2e::textsOf;
using pagekit::Navigator;

namespace {

using StationListsE2E = AppE2E;

/// The "status" fields the simulator received on `path`, oldest first.
QStringList statusesSent(StationSimProcess *sim, const QString &path)
{
    QStringList out;
    for (const QJsonObject &params : e2e::paramsSentTo(sim, path))
        out.append(params.value("status").toString());
    return out;
}

} // namespace

TEST_F(StationListsE2E, HomeTabsShowTheStationsPeopleAndVehicles)
{
    ASSERT_FALSE(sim->control(QStringLiteral("clear-requests"), {{"rules", true}}).isUndefined());
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    QPointer<QQuickItem> home = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(home); }, kWaitMs));
    // Every list asked for its working people once, as the home was made.
    for (const char *path : {"/shop/riders", "/shop/loaders", "/shop/butlers", "/shop/vehicles"}) {
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return statusesSent(sim, QString::fromLatin1(path)) == QStringList{"1"}; }, kWaitMs))
            << path;
    }
    shot(QStringLiteral("home-statistics"));

    // Riders: regrouped (queueing first, in the station's order), state 7 and none left out.
    tap(e2e::pageChild(home, QStringLiteral("tabItem1")));
    // The tabs' pages, held across the waits: null once they are gone, where the look-ups find
    // nothing (and the checks, each of which expects something, fail).
    const QPointer<QQuickItem> riders = e2e::pageChild(home, QStringLiteral("tabPage1"));
    const QPointer<QQuickItem> working = e2e::pageChild(riders, QStringLiteral("page0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return textsOf(working, QStringLiteral("name")).size() == 8; }, kWaitMs))
        << textsOf(working, QStringLiteral("name")).join(',').toStdString();
    const QStringList names = textsOf(working, QStringLiteral("name"));
    EXPECT_EQ(names.mid(0, 2), (QStringList{"吴骑手", "褚兼职"}));
    EXPECT_FALSE(names.contains("钱骑手")); // state 7
    EXPECT_FALSE(names.contains("冯骑手")); // no state
    EXPECT_EQ(textsOf(riders, QStringLiteral("innerTabLabel")), (QStringList{"工作中(10)", "休息中(1)"}));
    shot(QStringLiteral("home-riders"));

    tap(e2e::pageChild(riders, QStringLiteral("innerTab1")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusesSent(sim, "/shop/riders") == QStringList({"1", "0"}); }, kWaitMs));
    const QPointer<QQuickItem> resting = e2e::pageChild(riders, QStringLiteral("page1"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return textsOf(resting, QStringLiteral("name")) == QStringList{"赵骑手"}; }, kWaitMs));
    shot(QStringLiteral("home-riders-resting"));

    // Vehicles: the rider list is not asked for again.
    tap(e2e::pageChild(home, QStringLiteral("tabItem4")));
    const QPointer<QQuickItem> vehicles = e2e::pageChild(home, QStringLiteral("tabPage4"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return textsOf(vehicles, QStringLiteral("shortName")).contains("017"); }, kWaitMs));
    EXPECT_TRUE(textsOf(vehicles, QStringLiteral("batteryText")).contains("29.9%"));
    EXPECT_EQ(statusesSent(sim, "/shop/riders"), QStringList({"1", "0"}));
    shot(QStringLiteral("home-vehicles"));

    // A reply without its list: the error view; its retry loads again and recovers.
    ASSERT_FALSE(
        sim->control(QStringLiteral("fail"), {{"path", "/shop/vehicles"}, {"missing", "vehicles"}}).isUndefined());
    tap(e2e::pageChild(vehicles, QStringLiteral("innerTab1")));
    const QPointer<QQuickItem> restingVehicles = e2e::pageChild(vehicles, QStringLiteral("page1"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return e2e::pageChild(restingVehicles, QStringLiteral("retryTapArea")) != nullptr; }, kWaitMs));
    shot(QStringLiteral("home-vehicles-error"));
    QTest::qWait(400); // the pager settles on the resting page
    tap(e2e::pageChild(restingVehicles, QStringLiteral("retryTapArea")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return statusesSent(sim, "/shop/vehicles") == QStringList({"1", "0", "0"});
        },
        kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return textsOf(restingVehicles, QStringLiteral("shortName")).contains("017"); },
                                kWaitMs));

    // The settings icon opens the settings page over the home.
    tap(e2e::pageChild(vehicles, QStringLiteral("settingsButton")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/SettingPageView")));
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
}
