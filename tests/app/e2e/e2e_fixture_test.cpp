// The end-to-end fixture's own helpers: a step on an item that is missing (the page did not come,
// a dialog covers it, the request was never sent) records its failure and returns, so the test
// stops there and the process goes on to the next test.
#include "e2e_fixture.h"

#include "widgets/dialog_util.h"

#include <gtest/gtest-spi.h>

using e2e::AppE2E;
using pagekit::Navigator;

namespace {

using E2EFixture = AppE2E;

/// Whether `step` failed, every failure of it fatal; its failures are caught instead of failing
/// this test.
template <class Step>
bool failsFatally(Step &&step)
{
    testing::TestPartResultArray failures;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        step();
    }
    for (int i = 0; i < failures.size(); ++i) {
        if (!failures.GetTestPartResult(i).fatally_failed())
            return false;
    }
    return failures.size() > 0;
}

} // namespace

TEST_F(E2EFixture, AHelperGivenAMissingItemFailsTheStepWithoutCrashing)
{
    ASSERT_TRUE(waitForRoute(QStringLiteral("/LoginView")));

    // Look-ups under nothing find nothing and read as empty.
    EXPECT_EQ(findItem(nullptr, QStringLiteral("card")), nullptr);
    EXPECT_TRUE(findAllItems(nullptr, QStringLiteral("card")).isEmpty());
    EXPECT_EQ(e2e::pageChild(nullptr, QStringLiteral("card")), nullptr);
    QQuickItem *missing = pageItem("noSuchItem");
    EXPECT_EQ(missing, nullptr);
    EXPECT_TRUE(e2e::textsOf(missing, QStringLiteral("label")).isEmpty());
    EXPECT_TRUE(e2e::visibleTextsOf(missing, QStringLiteral("label")).isEmpty());
    EXPECT_EQ(e2e::itemWithText(missing, QStringLiteral("label"), QStringLiteral("x")), nullptr);
    EXPECT_EQ(e2e::vehicleCardNamed(missing, QStringLiteral("x")), nullptr);
    EXPECT_EQ(e2e::textOf(missing), QString());
    // A request never sent has no last fields.
    EXPECT_TRUE(e2e::lastParamsSentTo(sim, QStringLiteral("/never/sent")).isEmpty());
    EXPECT_TRUE(e2e::lastQuerySentTo(sim, QStringLiteral("/never/sent")).isEmpty());

    // Taps and typing on a missing item fail the step, fatally, and return.
    EXPECT_TRUE(failsFatally([&] { tap(missing); }));
    EXPECT_TRUE(failsFatally([&] { typeInto(missing, "1"); }));

    // Logging in while a dialog covers the login page fails at once: the page's items are not
    // on top. The caller's ASSERT_NO_FATAL_FAILURE then ends its test.
    QPointer<pagekit::Route> dialog = app::DialogUtil::showDialog({.title = QStringLiteral("covering")});
    ASSERT_TRUE(QTest::qWaitFor([] { return Navigator::instance().isDialogOpen(); }, kWaitMs));
    bool wentOn = false;
    EXPECT_TRUE(failsFatally([&] {
        ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
        wentOn = true;
    }));
    EXPECT_FALSE(wentOn);
    EXPECT_EQ(Navigator::instance().currentRoute(), QStringLiteral("/LoginView"));

    // With the dialog gone the same helper logs in.
    ASSERT_TRUE(Navigator::instance().back());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, kWaitMs));
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
}

TEST_F(E2EFixture, AStepUnderAPageThatALogOutClosedFailsWithoutCrashing)
{
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    QPointer<QQuickItem> home = topItem();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return onScreen(home) && e2e::pageChild(home, QStringLiteral("tabItem0")); }, kWaitMs));

    // A log-out (as a reply of 1001 does) closes the home page under the test.
    ASSERT_NO_FATAL_FAILURE(logOut());
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.isNull(); }, kWaitMs));
    EXPECT_FALSE(onScreen(home));
    EXPECT_EQ(e2e::pageChild(home, QStringLiteral("tabItem0")), nullptr);
    EXPECT_EQ(findItem(home, QStringLiteral("tabItem0")), nullptr);
    EXPECT_TRUE(findAllItems(home, QStringLiteral("tabItem0")).isEmpty());
    EXPECT_TRUE(e2e::textsOf(home, QStringLiteral("label")).isEmpty());
    EXPECT_FALSE(e2e::propertyOf(e2e::pageChild(home, QStringLiteral("tabStack")), "currentIndex").isValid());

    // The next step on the home's items fails, fatally, and returns; the test goes on here.
    EXPECT_TRUE(failsFatally([&] { tap(e2e::pageChild(home, QStringLiteral("tabItem1"))); }));
    EXPECT_TRUE(failsFatally([&] {
        QQuickItem *tab = e2e::pageChild(home, QStringLiteral("tabItem1"));
        ASSERT_TRUE(found(tab, QStringLiteral("tabItem1")));
        (void)tab->property("text");
    }));
    EXPECT_EQ(Navigator::instance().currentRoute(), QStringLiteral("/LoginView"));
}
