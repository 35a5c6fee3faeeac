// The community groups: the butlers line of each group, the picker opened over the available
// butlers with the group's present ones ticked, the ids sent in tick order, a dismissed picker
// or a failed step sending nothing, and the reload with "操作完成" after a change.
#include "communities_fixture.h"

#include "modules/community_manage/controllers/community_manage_controller.h"
#include "widgets/select_people_popup_view.h"

using app::CommunityGroupListItem;
using app::CommunityManageController;
using app::SelectPeoplePopupView;
using pagekit::Navigator;

namespace {

// Builds one butler entry as both endpoints deliver it, so the same id can stand in a group's own
// list and in the list of available ones.
QJsonObject person(int id, const char *name, int state)
{
    return {{"id", id}, {"name", name}, {"workingState", state}};
}

/// Group 601 with two butlers, 602 whose only butler is resting, 603 without either list,
/// 604 with an empty butler list and no name.
QJsonArray fixtureGroups()
{
    // The ids run on from 601 in list order, so a group's id is 601 plus its index; the test that
    // walks several groups computes the expected groupId from that. The second community of 601
    // has no name on purpose, to show what an unnamed entry turns into.
    return {
        QJsonObject{
            {"id", 601},
            {"name", "望京北区"},
            {"butlers", QJsonArray{person(22001, "黄管家", 3), person(22002, "吴管家", 4)}},
            {"communities", QJsonArray{QJsonObject{{"id", 401}, {"name", "望京花园"}}, QJsonObject{{"id", 402}}}}},
        QJsonObject{{"id", 602},
                    {"name", "望京南区"},
                    {"butlers", QJsonArray{person(22004, "冯管家", 0)}},
                    {"communities", QJsonArray{}}},
        QJsonObject{{"id", 603}, {"name", "花家地片区"}},
        QJsonObject{{"id", 604}, {"butlers", QJsonArray{}}},
    };
}

// Serves the three endpoints of the page from reply members. A test changes what the server says
// by assigning a member before the step that makes the request.
class CommunityManageControllerTest : public communitiestest::CommunitiesFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the routes below are added to its server.
        CommunitiesFixture::SetUp();
        // The handlers capture this and read the member when a request arrives, not when the route
        // is added. That is why a reply assigned in the middle of a test already counts for the
        // next request.
        server.route(CommunityManageController::kGroupsPath, [this](const FakeHttpRequest &) { return groupsReply; });
        server.route(CommunityManageController::kAvailablePath,
                     [this](const FakeHttpRequest &) { return availableReply; });
        server.route(CommunityManageController::kUpdatePath, [this](const FakeHttpRequest &) { return saveReply; });
        // The overlay state is one shared instance, so a toast raised by an earlier test could
        // still be showing and be mistaken for one of this test. Each test therefore starts only
        // when no toast is visible.
        ASSERT_TRUE(QTest::qWaitFor([] { return !app::OverlayState::instance().toastVisible(); }, kWaitMs));
    }

    // Returns after settling, so that callers can look at the groups straight away.
    CommunityManageController *openPage()
    {
        auto *controller = open<CommunityManageController>(QStringLiteral("/community-manage"));
        settle();
        return controller;
    }

    /// Taps "修改管家" of group `index` and returns the picker, or null when none opened.
    SelectPeoplePopupView *openPicker(CommunityManageController *controller, int index)
    {
        controller->bindButlerAt(index);
        settle();
        frame();
        // The cast yields null when the view on top is not a picker, for example when the page
        // itself is still there because opening failed. Callers check for null to tell the two
        // apart.
        return qobject_cast<SelectPeoplePopupView *>(Navigator::instance().topRoute()->view());
    }

    // An entry without an id shows up as -1, so it makes a comparison fail instead of vanishing
    // from the list.
    static QList<int> ids(const QList<app::Butlers> &butlers)
    {
        QList<int> out;
        for (const app::Butlers &b : butlers)
            out.append(int(b.id.value_or(-1)));
        return out;
    }

    // Both lists are in a deliberate order: 22002 comes before 22001 among the available butlers
    // but after it in group 601, which lets a test see which of the two orders was used.
    FakeHttpReply groupsReply = envelope(0, {{"communityGroupList", fixtureGroups()}});
    // The resting 22004 is not available.
    FakeHttpReply availableReply = envelope(
        0, {{"communityGroupButlers",
             QJsonArray{person(22002, "吴管家", 4), person(22005, "陈管家", 1), person(22001, "黄管家", 3)}}});
    FakeHttpReply saveReply = envelope(0);
};

} // namespace

TEST_F(CommunityManageControllerTest, GroupsShowTheirButlersLineNameAndCommunities)
{
    auto *controller = openPage();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->groupCount(), 4);
    struct Case
    {
        int index;
        const char *name;
        const char *line;
        QStringList names;
        QStringList communities;
    };
    // A group without butlers, whether the list is absent (index 2) or empty (index 3), gets the
    // placeholder as its one name. The line puts a separator after each name, the last included. A
    // community without a name stays in the list as an empty text, so group 0 still has two
    // entries.
    const Case cases[] = {
        {0, "望京北区", "黄管家 | 吴管家 | ", {"黄管家", "吴管家"}, {"望京花园", ""}},
        {1, "望京南区", "冯管家 | ", {"冯管家"}, {}},
        {2, "花家地片区", "暂无管家 | ", {"暂无管家"}, {}},
        {3, "", "暂无管家 | ", {"暂无管家"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        const QVariantMap group = controller->group(c.index);
        EXPECT_EQ(group.value("name").toString(), QString::fromUtf8(c.name));
        EXPECT_EQ(group.value("butlersText").toString(), QString::fromUtf8(c.line));
        EXPECT_EQ(group.value("butlerNames").toStringList(), c.names);
        EXPECT_EQ(group.value("communities").toStringList(), c.communities);
    }
    // The placeholder exists only in the map made for display; the parsed model keeps an absent
    // list as null.
    EXPECT_FALSE(controller->groups().at(2).butlers.has_value());
    EXPECT_FALSE(controller->groups().at(2).communities.has_value());
    // Index 4 is one past the last of the four groups and gives an empty map.
    EXPECT_TRUE(controller->group(4).isEmpty());

    // A refused reload keeps the groups.
    groupsReply = envelope(5000, {}, QStringLiteral("服务器错误"));
    controller->fetchData();
    settle();
    EXPECT_EQ(controller->groupCount(), 4);
}

TEST_F(CommunityManageControllerTest, PickerTicksTheAvailablePresentButlersAndSendsTheTickOrder)
{
    auto *controller = openPage();
    SelectPeoplePopupView *picker = openPicker(controller, 0);
    ASSERT_NE(picker, nullptr);
    // Ticked at opening in list order: 22002 before 22001.
    EXPECT_EQ(ids(picker->state()->selection()), QList<int>({22002, 22001}));
    // The rows are those of the available list: 0 is 22002, 1 is 22005, 2 is 22001. The selection
    // goes from 22002,22001 to 22001, then 22001,22005, then 22001,22005,22002, so a butler ticked
    // again moves to the end.
    picker->state()->toggle(0); // unticks 22002
    picker->state()->toggle(1); // ticks 22005 after 22001
    picker->state()->toggle(0); // ticks 22002 again, last
    const qsizetype groupLoads = countOf(CommunityManageController::kGroupsPath);
    // Assigned before the confirm, because the successful save triggers the reload at once. One
    // group with one butler differs from the first load, so the checks at the end can only pass on
    // reloaded data.
    groupsReply = envelope(
        0, {{"communityGroupList",
             QJsonArray{QJsonObject{
                 {"id", 601}, {"name", "望京北区"}, {"butlers", QJsonArray{person(22001, "黄管家", 3)}}}}}});
    picker->state()->confirm();
    settle();
    const auto saves = formsOf(CommunityManageController::kUpdatePath);
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves.first().value("groupId"), "601");
    EXPECT_EQ(saves.first().value("butlerIds"), "22001,22005,22002");
    EXPECT_EQ(countOf(CommunityManageController::kGroupsPath), groupLoads + 1);
    EXPECT_EQ(app::OverlayState::instance().toastText(), "操作完成");
    EXPECT_EQ(controller->groupCount(), 1);
    EXPECT_EQ(controller->group(0).value("butlersText").toString(), "黄管家 | ");
}

TEST_F(CommunityManageControllerTest, AnUnavailablePresentButlerIsLeftOutAndNothingTickedSendsEmpty)
{
    auto *controller = openPage();
    // Group 602 has only 22004, who is not among the available, and group 603 has no list at all.
    // Both open with nothing ticked, and the confirm still sends a save with an empty butlerIds.
    for (int index : {1, 2}) {
        SCOPED_TRACE(index);
        SelectPeoplePopupView *picker = openPicker(controller, index);
        ASSERT_NE(picker, nullptr);
        EXPECT_TRUE(picker->state()->selection().isEmpty());
        picker->state()->confirm();
        settle();
        // The saves of both rounds add up in the server's record, so the last one belongs to this
        // round. Index 1 gives 602 and index 2 gives 603.
        EXPECT_EQ(formsOf(CommunityManageController::kUpdatePath).last().value("groupId"),
                  QString::number(600 + index + 1));
        EXPECT_EQ(formsOf(CommunityManageController::kUpdatePath).last().value("butlerIds"), "");
    }
}

TEST_F(CommunityManageControllerTest, NothingIsSentWhenThePickerIsDismissedOrCannotOpenOrTheSaveFails)
{
    auto *controller = openPage();

    // Dismissed: nothing sent.
    SelectPeoplePopupView *picker = openPicker(controller, 0);
    ASSERT_NE(picker, nullptr);
    Navigator::instance().back();
    frame();
    // There is no event to wait for when nothing should happen, so a fixed time is given in which
    // a wrong request would show up.
    QTest::qWait(50);
    EXPECT_EQ(countOf(CommunityManageController::kUpdatePath), 0);

    // No available butlers: no picker.
    for (const FakeHttpReply &reply : {envelope(5000, {}, QStringLiteral("服务器错误")),
                                       FakeHttpReply::withAction(FakeHttpReply::Action::closeWithoutReply)}) {
        availableReply = reply;
        EXPECT_EQ(openPicker(controller, 0), nullptr);
        EXPECT_FALSE(Navigator::instance().isBottomSheetOpen());
    }

    // A refused save: no reload, no "操作完成".
    availableReply = envelope(0, {{"communityGroupButlers", QJsonArray{person(22005, "陈管家", 1)}}});
    saveReply = envelope(4001, {}, QStringLiteral("管家不存在"));
    // Taken after the page has loaded, so an equal count later means that the refused save caused
    // no reload.
    const qsizetype groupLoads = countOf(CommunityManageController::kGroupsPath);
    picker = openPicker(controller, 0);
    ASSERT_NE(picker, nullptr);
    // Neither butler of group 601 is available now, so nothing is ticked at opening and row 0 is
    // 22005, the only one.
    picker->state()->toggle(0);
    picker->state()->confirm();
    settle();
    EXPECT_EQ(countOf(CommunityManageController::kUpdatePath), 1);
    EXPECT_EQ(countOf(CommunityManageController::kGroupsPath), groupLoads);
    EXPECT_NE(app::OverlayState::instance().toastText(), "操作完成");

    // The page gone while the picker is open: its confirm sends nothing.
    saveReply = envelope(0);
    // Must be fetched before the picker opens, since the picker's route then becomes the top one.
    auto *pageRouteObject = Navigator::instance().topRoute();
    picker = openPicker(controller, 0);
    ASSERT_NE(picker, nullptr);
    // Guards the removal below: if the picker had no route of its own, the test would remove the
    // wrong thing.
    ASSERT_NE(pageRouteObject, Navigator::instance().topRoute());
    ASSERT_TRUE(Navigator::instance().removeRoute(pageRouteObject));
    frame();
    picker->state()->toggle(0);
    picker->state()->confirm();
    QTest::qWait(100);
    // Still the one refused save from above; the confirm added none. The picker has closed as
    // well, which leaves the base route on top.
    EXPECT_EQ(countOf(CommunityManageController::kUpdatePath), 1);
    EXPECT_EQ(routeOnTop(), kBaseRoute);
}
