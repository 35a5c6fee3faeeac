// The staff detail pages against the station simulator: from the loader tab a loader's detail
// opens without a request of its own, the role sheet turns the loader into a butler, the page
// closes and the loader list reloads without them.
#include "e2e_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

using e2e::AppE2E;
using e2e::itemWithText;
using e2e::requestsOf;
using pagekit::Navigator;

namespace {

using StaffDetailE2E = AppE2E;

} // namespace

TEST_F(StaffDetailE2E, LoaderDetailRoleSwitchMovesTheLoaderToTheButlers)
{
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    QPointer<QQuickItem> home = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(home); }, kWaitMs));

    tap(e2e::pageChild(home, QStringLiteral("tabItem2")));
    // The loader list, held across the waits.
    const HeldItem loaders(e2e::pageChild(e2e::pageChild(home, QStringLiteral("tabPage2")), QStringLiteral("page0")));
    ASSERT_TRUE(found(loaders.get(), QStringLiteral("the loader list")));
    QQuickItem *name = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (name = itemWithText(loaders.get(), "name", "陈装货")) != nullptr; }, kWaitMs));
    ASSERT_FALSE(sim->control(QStringLiteral("clear-requests")).isUndefined());
    // The control call above runs the event loop: the row is looked up again after it.
    ASSERT_TRUE(loaders.stillThere());
    name = itemWithText(loaders.get(), "name", "陈装货");
    tap(name);
    ASSERT_TRUE(waitForRoute(QStringLiteral("/LoaderDetailView")));
    QTest::qWait(300);
    EXPECT_EQ(sim->control(QStringLiteral("requests")).toArray().size(), 0); // nothing loads on opening
    shot(QStringLiteral("loader-detail"));

    tap(pageItem("switchRole"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Navigator::instance().isDialogOpen() || pageItem("choice2"); }, kWaitMs));
    QTest::qWait(400); // the sheet slides in
    shot(QStringLiteral("loader-detail-roles"));
    tap(pageItem("choice2"));
    QQuickItem *button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (button = pageItem("confirmButton")) != nullptr; }, kWaitMs));
    const HeldItem confirm(button);
    EXPECT_EQ(e2e::textOf(pageItem("contentText")), "确认将陈装货身份转为管家么?");
    QTest::qWait(400);
    shot(QStringLiteral("loader-detail-confirm"));
    ASSERT_TRUE(confirm.stillThere());
    tap(confirm.get());

    // The page closes with true and the loader list reloads without the loader.
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    const QJsonArray switched = requestsOf(sim, "/shop/user/switch_type");
    ASSERT_EQ(switched.size(), 1);
    EXPECT_EQ(switched.at(0).toObject().value("params").toObject().value("userType").toString(), "3");
    EXPECT_EQ(switched.at(0).toObject().value("params").toObject().value("userId").toString(), "21001");
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(sim, "/shop/loaders").size() == 1; }, kWaitMs));
    // The loader list itself stays: a list gone would show no loader without having reloaded.
    ASSERT_TRUE(waitUntil(
        loaders, [&] { return itemWithText(loaders.get(), "name", "陈装货") == nullptr; }, kWaitMs));

    ASSERT_NO_FATAL_FAILURE(logOut());
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
}
