// A butler's communities and the community groups against the simulator: the butler tab opens
// a butler's detail whose "进入" shows the butler's communities with the count line, and in the
// edit mode a fourth community ticked and saved shows in the list after the reload; the
// settings page's "社区管理" shows the groups, and a group's butlers changed in the picker are
// sent in tick order and shown after the reload.
#include "e2e_fixture.h"

#include "modules/communities/controllers/communities_controller.h"
#include "modules/community_manage/controllers/community_manage_controller.h"
#include "widgets/select_people_popup_view.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

using e2e::AppE2E;
using e2e::itemWithText;
using e2e::paramsSentTo;
using e2e::visibleTextsOf;
using pagekit::Navigator;

namespace {

using CommunitiesE2E = AppE2E;

} // namespace

// The test writes to the simulator twice: a fourth community for butler 22001, then a new butler
// for group 602. The exact names and counts below hold only from the simulator's reset data, so a
// reset comes first and last.
TEST_F(CommunitiesE2E, ButlerCommunitiesAndAGroupsButlersChanged)
{
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
    // The request log has to start empty here: further down the first entry for a path is taken as
    // this test's own, and the group list is expected to have been asked for exactly twice.
    ASSERT_FALSE(sim->control(QStringLiteral("clear-requests"), {{"rules", true}}).isUndefined());
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    QPointer<QQuickItem> home = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(home); }, kWaitMs));

    // Butler tab → 黄管家 → "进入".
    tap(e2e::pageChild(home, QStringLiteral("tabItem3")));
    // This tab page is used again for the settings button, after the detail and communities pages
    // have been opened above it and closed.
    const QPointer<QQuickItem> butlers = e2e::pageChild(home, QStringLiteral("tabPage3"));
    QQuickItem *name = nullptr;
    // The item is looked up afresh at each poll because the list fills only once the butlers have
    // arrived, and it is tapped right after the wait, before another event can rebuild the row.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (name = itemWithText(e2e::pageChild(butlers, QStringLiteral("page0")), "name", "黄管家")) != nullptr;
        },
        kWaitMs));
    tap(name);
    ASSERT_TRUE(waitForRoute(QStringLiteral("/ButlerDetailView")));
    QPointer<QQuickItem> detail = topItem();
    const HeldItem communityRow(e2e::pageChild(detail, QStringLiteral("communityRow")));
    ASSERT_TRUE(found(communityRow.get(), QStringLiteral("communityRow")));
    ASSERT_TRUE(waitUntil(
        communityRow, [&] { return communityRow->property("value").toString() == "3个"; }, kWaitMs));
    QTest::qWait(400);
    tap(e2e::pageChild(detail, QStringLiteral("openCommunities")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/CommunitiesView")));
    QPointer<QQuickItem> page = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleTextsOf(page, "communityName").size() == 3; }, kWaitMs));
    EXPECT_EQ(visibleTextsOf(page, "headerText"), QStringList{"共12社区 当前负责3个社区"});
    EXPECT_EQ(visibleTextsOf(page, "communityName"), QStringList({"望京花园", "望京西园", "望京东园"}));
    // value(0) gives an empty object when nothing was sent, so a missing request fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(paramsSentTo(sim, app::CommunitiesController::kShopCommunitiesPath).value(0).value("userId").toString(),
              "22001");
    EXPECT_EQ(paramsSentTo(sim, app::CommunitiesController::kUserCommunitiesPath).value(0).value("userId").toString(),
              "22001");
    shot(QStringLiteral("communities"));

    // No control of the page turns the edit mode on; with it on (through the controller), a
    // tap ticks the first community not yet the butler's and "确认修改" saves the set.
    auto communities = pagekit::Container::instance().find<app::CommunitiesController>();
    ASSERT_NE(communities, nullptr);
    communities->toggleCanModify();
    // The edit mode lists all 12 communities rather than the butler's 3, and the header changes
    // from the shop's total to the number ticked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleTextsOf(page, "communityName").size() == 12; }, kWaitMs));
    EXPECT_EQ(visibleTextsOf(page, "headerText"), QStringList{"共选中3个社区"});
    QTest::qWait(400);
    QList<QQuickItem *> communityRows = findAllItems(page, QStringLiteral("communityRow"));
    ASSERT_GT(communityRows.size(), 3);
    // The order in which items are found need not be the order on screen, so the rows are sorted
    // by height. The butler's three then take indexes 0 to 2 and index 3 is the first unticked
    // one; had it been ticked already, the tap would bring the count down to 2 instead of up to 4.
    std::sort(communityRows.begin(), communityRows.end(),
              [](QQuickItem *a, QQuickItem *b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
    // The name is kept as text before the tap, to be compared with the list shown after the save.
    const QString added = e2e::textOf(findItem(communityRows.at(3), QStringLiteral("communityName")));
    tap(communityRows.at(3));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return visibleTextsOf(page, "headerText") == QStringList{"共选中4个社区"}; }, kWaitMs));
    shot(QStringLiteral("communities-edit"));
    tap(e2e::pageChild(page, QStringLiteral("confirmBar")));
    // Both conditions are needed: the edit mode can be off while the list still holds its 12 rows,
    // and only the reloaded list has 4.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !communities->canModify() && visibleTextsOf(page, "communityName").size() == 4; }, kWaitMs));
    EXPECT_EQ(visibleTextsOf(page, "headerText"), QStringList{"共12社区 当前负责4个社区"});
    EXPECT_EQ(visibleTextsOf(page, "communityName"), QStringList({"望京花园", "望京西园", "望京东园", added}));
    const QJsonObject saved = e2e::lastParamsSentTo(sim, app::CommunitiesController::kUpdatePath);
    EXPECT_EQ(saved.value("userId").toString(), "22001");
    EXPECT_EQ(saved.value("communities").toString().split(',').size(), 4);
    // The butler's earlier communities keep their order and the new one is appended. The closing
    // comma makes the prefix match only if another id follows 405; that id is left open because
    // the row was picked by position.
    EXPECT_TRUE(saved.value("communities").toString().startsWith("401,402,405,"));
    // The simulator's own record is read as well, which shows that the save took effect there and
    // not just on the page.
    EXPECT_EQ(sim->control(QStringLiteral("person"), {{"userId", 22001}}).toObject().value("communityCount").toInt(),
              4);
    shot(QStringLiteral("communities-saved"));
    // The back arrow closes the page.
    tap(e2e::pageChild(e2e::pageChild(page, QStringLiteral("topBar")), QStringLiteral("leading")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/ButlerDetailView")));
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));

    // Settings → "社区管理": the shop's three groups.
    tap(e2e::pageChild(butlers, QStringLiteral("settingsButton")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/SettingPageView")));
    QPointer<QQuickItem> settings = topItem();
    QTest::qWait(400);
    tap(e2e::pageChild(settings, QStringLiteral("communityRow")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/CommunityManageView")));
    // The same pointer now follows the group page, and the waits below, which capture it by
    // reference, read that page.
    page = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleTextsOf(page, "groupName").size() == 3; }, kWaitMs));
    EXPECT_EQ(visibleTextsOf(page, "groupName"), QStringList({"望京北区", "望京南区", "花家地片区"}));
    // Groups are numbered from 0, so this is the second, 望京南区. The item is held through the sheet
    // and the save, and the last wait reads the new butler from it, so the reload has to leave
    // this item in place.
    const HeldItem south(e2e::pageChild(page, QStringLiteral("communityGroup1")));
    ASSERT_TRUE(found(south.get(), QStringLiteral("communityGroup1")));
    EXPECT_EQ(visibleTextsOf(south.get(), "butlerName"), QStringList{"冯管家"});
    // A group without butlers shows its placeholder in the same text item, so the result is one
    // entry and not an empty list.
    EXPECT_EQ(visibleTextsOf(e2e::pageChild(page, QStringLiteral("communityGroup2")), "butlerName"),
              QStringList{"暂无管家"});
    tap(e2e::pageChild(south.get(), QStringLiteral("groupHeader")));
    ASSERT_TRUE(waitUntil(
        south, [&] { return visibleTextsOf(south.get(), "communityName").size() == 6; }, kWaitMs));
    shot(QStringLiteral("community-manage"));

    // "修改管家" of 望京南区: its resting butler is not offered, so nothing is ticked; tick 陈管家.
    ASSERT_TRUE(south.stillThere());
    tap(e2e::pageChild(south.get(), QStringLiteral("bindButlerButton")));
    ASSERT_TRUE(QTest::qWaitFor([] { return Navigator::instance().isBottomSheetOpen(); }, kWaitMs));
    const auto picker = topView<app::SelectPeoplePopupView>();
    ASSERT_TRUE(picker.stillThere());
    EXPECT_TRUE(picker->state()->selection().isEmpty());
    // The row's index is part of its item name, so it is looked up by the person's name. It stays
    // -1 when 陈管家 is not offered, and the check after the loop stops the test before a tap on a
    // row that does not exist.
    int row = -1;
    const QVariantList rows = picker->state()->rows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).toMap().value("name").toString() == "陈管家")
            row = i;
    ASSERT_GE(row, 0);
    QTest::qWait(400); // the sheet's entry
    ASSERT_TRUE(picker.stillThere());
    tap(e2e::pageChild(picker->item(), QStringLiteral("personRow%1").arg(row)));
    ASSERT_TRUE(waitUntil(
        picker, [&] { return picker->state()->selection().size() == 1; }, kWaitMs));
    shot(QStringLiteral("community-manage-picker"));
    ASSERT_TRUE(picker.stillThere());
    tap(e2e::pageChild(picker->item(), QStringLiteral("confirmButton")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !paramsSentTo(sim, app::CommunityManageController::kUpdatePath).isEmpty(); }, kWaitMs));
    const QJsonObject sent = e2e::lastParamsSentTo(sim, app::CommunityManageController::kUpdatePath);
    EXPECT_EQ(sent.value("groupId").toString(), "602");
    // The ticked set replaces the group's butlers: 冯管家 was not offered and so is not sent, and the
    // group then shows 陈管家 alone.
    EXPECT_EQ(sent.value("butlerIds").toString(), "22005");
    ASSERT_TRUE(waitUntil(
        south, [&] { return visibleTextsOf(south.get(), "butlerName") == QStringList{"陈管家"}; }, kWaitMs));
    // One request came from opening the page and one from the reload after the save, so the new
    // name was fetched again.
    EXPECT_EQ(paramsSentTo(sim, app::CommunityManageController::kGroupsPath).size(), 2);
    shot(QStringLiteral("community-manage-changed"));

    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/SettingPageView")));
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
    // This undoes both saves for whatever runs next. A failed ASSERT returns before this line,
    // which is why the test also resets at its start.
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
}
