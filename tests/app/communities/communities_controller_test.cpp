// A butler's communities: the two loads in order and what a failed one keeps, the selected-first
// order, the edit mode (ticks, the ids saved, success and failure of a save, the back arrow) and
// replies that arrive after the page closed.
#include "communities_fixture.h"

#include "modules/common/id_list.h"
#include "modules/communities/controllers/communities_controller.h"

using namespace std::chrono_literals;
using app::CommunitiesController;
using app::Community;
using pagekit::Navigator;

namespace {

// Serves the page's three endpoints from the reply members below. The handlers read them when a
// request arrives, so a test changes the next answer by assigning shopReply, userReply or
// saveReply first.
class CommunitiesControllerTest : public communitiestest::CommunitiesFixture
{
protected:
    void SetUp() override
    {
        CommunitiesFixture::SetUp();
        server.route(CommunitiesController::kShopCommunitiesPath,
                     [this](const FakeHttpRequest &) { return shopReply; });
        server.route(CommunitiesController::kUserCommunitiesPath,
                     [this](const FakeHttpRequest &) { return userReply; });
        server.route(CommunitiesController::kUpdatePath, [this](const FakeHttpRequest &) { return saveReply; });
    }

    // Returns after settle(), so the loads that opening starts have been answered. The default id
    // 22001 is the one the tests look for in the sent forms.
    CommunitiesController *openPage(const app::RiderModelPtr &who = butler(22001, "黄管家"))
    {
        auto *controller = open<CommunitiesController>(QStringLiteral("/communities"), butlerArgs(who));
        settle();
        return controller;
    }

    // An entry without an id becomes -1, so it still shows up in a compared list instead of
    // vanishing.
    static QList<int> idsOf(const QList<Community> &communities)
    {
        QList<int> out;
        for (const Community &c : communities)
            out.append(int(c.id.value_or(-1)));
        return out;
    }

    // Ids in the order the page shows them. A row without an id would read as 0 here, not as the
    // -1 of idsOf().
    static QList<int> rowIds(const CommunitiesController *controller)
    {
        QList<int> out;
        for (const QVariant &row : controller->rows())
            out.append(row.toMap().value("id").toInt());
        return out;
    }

    // Follows the row order, not the order of ticking: after opening in the edit mode it gives
    // 401, 402, 405 while selection() gives 405, 402, 401.
    static QList<int> tickedRows(const CommunitiesController *controller)
    {
        QList<int> out;
        for (const QVariant &row : controller->rows())
            if (row.toMap().value("selected").toBool())
                out.append(row.toMap().value("id").toInt());
        return out;
    }

    FakeHttpReply shopReply = envelope(
        0, {{"communities", communities({401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412})}});
    // These three ids stand in another order than in the shop's list, which lets a check tell the
    // order of the selection from the order of the list.
    FakeHttpReply userReply = envelope(0, {{"communities", communities({405, 402, 401})}});
    FakeHttpReply saveReply = envelope(0);
};

} // namespace

TEST(CommunitiesOrder, SelectedFirstKeepsBothPartsInTheirOrderAndIdsJoin)
{
    QList<Community> all;
    for (int id : {1, 2, 3, 4, 5})
        all.append(Community::fromJson(QJsonObject{{"id", id}}));
    // Has a name but no id, so it can match no selected id and has to stay at the end of the
    // unselected part.
    all.append(Community::fromJson(QJsonObject{{"name", "无编号"}}));
    const auto ids = [](const QList<Community> &list) {
        QList<int> out;
        for (const Community &c : list)
            out.append(int(c.id.value_or(-1)));
        return out;
    };
    // The ids passed in work as a set: {4, 2} puts 2 before 4, because the list has them that way
    // round, and 1, 3, 5 and the entry without an id follow.
    EXPECT_EQ(ids(CommunitiesController::selectedFirst(all, {4, 2})), QList<int>({2, 4, 1, 3, 5, -1}));
    EXPECT_EQ(ids(CommunitiesController::selectedFirst(all, {})), QList<int>({1, 2, 3, 4, 5, -1}));
    // Id 9 is not in the list: it adds no entry and moves none.
    EXPECT_EQ(ids(CommunitiesController::selectedFirst(all, {9})), QList<int>({1, 2, 3, 4, 5, -1}));
    // Joining does not sort: 405 stays ahead of 401 and 12.
    EXPECT_EQ(app::IdList::joined({405, 401, 12}), "405,401,12");
    EXPECT_EQ(app::IdList::joined({}), "");
}

TEST_F(CommunitiesControllerTest, LoadChainAndWhatAFailedStepKeeps)
{
    struct Case
    {
        const char *name;
        FakeHttpReply shop;
        FakeHttpReply user;
        // How often the butler's list was asked for: 0 when the first load failed, because the
        // second request goes out only after a good shop list.
        qsizetype userRequests;
        const char *header;
        QList<int> all;
        // The rows outside the edit mode, also compared with the selection. They keep the order of
        // the butler's reply (405, 402, 401), while `all` has the same three in the shop's order.
        QList<int> rows;
    };
    const FakeHttpReply refused = envelope(5000, {}, QStringLiteral("服务器错误"));
    // Closes the connection with no answer at all, unlike `refused`, which is a complete reply
    // carrying an error code. Both have to end the chain.
    const FakeHttpReply dropped = FakeHttpReply::withAction(FakeHttpReply::Action::closeWithoutReply);
    const Case cases[] = {
        {"the shop's list refused: the butler's is not asked",
         refused,
         userReply,
         0,
         "共0社区 当前负责0个社区",
         {},
         {}},
        {"the shop's list without a reply", dropped, userReply, 0, "共0社区 当前负责0个社区", {}, {}},
        {"both answered: selected first, in list order",
         shopReply,
         userReply,
         1,
         "共12社区 当前负责3个社区",
         {401, 402, 405, 403, 404, 406, 407, 408, 409, 410, 411, 412},
         {405, 402, 401}},
        {"the butler's list refused: nothing selected",
         shopReply,
         refused,
         1,
         "共12社区 当前负责0个社区",
         {401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the page of the case before, and clearing the requests makes the counts below
        // start from zero for each case.
        Navigator::instance().untilNamed(kBaseRoute);
        server.clearRequests();
        // Set before the page opens, since opening it starts the loads at once.
        shopReply = c.shop;
        userReply = c.user;
        auto *controller = openPage();
        ASSERT_NE(controller, nullptr);
        // value(0) on an empty list gives an empty map, so a request that never came fails this
        // comparison instead of crashing the test.
        EXPECT_EQ(formsOf(CommunitiesController::kShopCommunitiesPath).value(0).value("userId"), "22001");
        EXPECT_EQ(countOf(CommunitiesController::kUserCommunitiesPath), c.userRequests);
        EXPECT_EQ(controller->title(), "黄管家");
        EXPECT_EQ(controller->headerText(), QString::fromUtf8(c.header));
        EXPECT_EQ(idsOf(controller->allCommunities()), c.all);
        EXPECT_EQ(rowIds(controller), c.rows);
        EXPECT_EQ(controller->selection(), c.rows);
    }
}

TEST_F(CommunitiesControllerTest, AFailedReloadOfTheButlersListKeepsTheSelection)
{
    auto *controller = openPage();
    ASSERT_EQ(controller->selection(), QList<int>({405, 402, 401}));
    // Reordered again by the next reply: stable for the selected and the others.
    shopReply = envelope(0, {{"communities", communities({412, 405, 401, 403})}});
    userReply = envelope(5000, {}, QStringLiteral("服务器错误"));
    controller->refresh();
    settle();
    // One request from opening and one from the refresh: the second load was really asked for and
    // refused, not skipped.
    EXPECT_EQ(countOf(CommunitiesController::kUserCommunitiesPath), 2);
    // 402 stays selected and keeps its row although the new shop list no longer has it. The header
    // therefore counts 3 selected, with only 405 and 401 among the 4 listed.
    EXPECT_EQ(controller->selection(), QList<int>({405, 402, 401}));
    EXPECT_EQ(rowIds(controller), QList<int>({405, 402, 401}));
    EXPECT_EQ(controller->headerText(), "共4社区 当前负责3个社区");

    userReply = envelope(0, {{"communities", communities({401, 412})}});
    controller->refresh();
    settle();
    // The shop's reply is still 412, 405, 401, 403. With 401 and 412 selected, those two move to
    // the front in that order, giving 412, 401, 405, 403, while the selection keeps the reply's
    // 401, 412.
    EXPECT_EQ(idsOf(controller->allCommunities()), QList<int>({412, 401, 405, 403}));
    EXPECT_EQ(controller->selection(), QList<int>({401, 412}));
}

TEST_F(CommunitiesControllerTest, EditModeTicksSavesInTickOrderAndLeaves)
{
    auto *controller = openPage();
    controller->toggleCommunity(403); // outside the edit mode: nothing
    EXPECT_EQ(controller->selection(), QList<int>({405, 402, 401}));

    controller->toggleCanModify();
    EXPECT_TRUE(controller->canModify());
    EXPECT_EQ(controller->title(), "编辑黄管家的社区");
    EXPECT_EQ(controller->headerText(), "共选中3个社区");
    // The edit mode lists all twelve communities, not just the three selected ones.
    EXPECT_EQ(rowIds(controller).size(), 12);
    EXPECT_EQ(tickedRows(controller), QList<int>({401, 402, 405}));

    // Pulling down in the edit mode asks nothing.
    const qsizetype before = server.requestCount();
    controller->refresh();
    // Gives a request sent by mistake time to reach the server before the count is compared.
    QTest::qWait(50);
    EXPECT_EQ(server.requestCount(), before);

    // 402 is ticked, so this removes it. 409 and 403 are then appended, which turns 405, 402, 401
    // into 405, 401, 409, 403.
    controller->toggleCommunity(402);
    controller->toggleCommunity(409);
    controller->toggleCommunity(403);
    EXPECT_EQ(controller->selection(), QList<int>({405, 401, 409, 403}));
    EXPECT_EQ(controller->headerText(), "共选中4个社区");

    // A refused save stays in the edit mode with the ticks.
    saveReply = envelope(4001, {}, QStringLiteral("社区不存在"));
    controller->confirmModify();
    settle();
    EXPECT_TRUE(controller->canModify());
    EXPECT_EQ(controller->selection(), QList<int>({405, 401, 409, 403}));
    // Still the one request from opening: a refused save reloads nothing.
    EXPECT_EQ(countOf(CommunitiesController::kShopCommunitiesPath), 1);

    // A saved set: the mode goes off and both lists reload.
    saveReply = envelope(0);
    // Has to be in place before the save, because the reload that follows it takes the selection
    // from this reply.
    userReply = envelope(0, {{"communities", communities({405, 401, 409, 403})}});
    controller->confirmModify();
    settle();
    const auto saves = formsOf(CommunitiesController::kUpdatePath);
    // The refused save and the accepted one both reached the server. The last form is the accepted
    // one, with its ids in the order of ticking.
    ASSERT_EQ(saves.size(), 2);
    EXPECT_EQ(saves.last().value("userId"), "22001");
    EXPECT_EQ(saves.last().value("communities"), "405,401,409,403");
    EXPECT_FALSE(controller->canModify());
    EXPECT_EQ(countOf(CommunitiesController::kShopCommunitiesPath), 2);
    EXPECT_EQ(countOf(CommunitiesController::kUserCommunitiesPath), 2);
    EXPECT_EQ(controller->headerText(), "共12社区 当前负责4个社区");
    EXPECT_EQ(rowIds(controller), QList<int>({405, 401, 409, 403}));
    // The four saved ids come first in the shop's order, so 403 moves ahead of 405. 402, no longer
    // selected, leads the rest.
    EXPECT_EQ(idsOf(controller->allCommunities()).mid(0, 5), QList<int>({401, 403, 405, 409, 402}));

    // Nothing ticked saves the empty text.
    controller->toggleCanModify();
    // Walks a copy of the ids, since each toggle changes the selection.
    for (int id : QList<int>(controller->selection()))
        controller->toggleCommunity(id);
    controller->confirmModify();
    settle();
    EXPECT_EQ(formsOf(CommunitiesController::kUpdatePath).last().value("communities"), "");
    // value() gives an empty text for a missing field too, so contains() is what proves that the
    // empty field was sent.
    EXPECT_TRUE(formsOf(CommunitiesController::kUpdatePath).last().contains("communities"));
}

TEST_F(CommunitiesControllerTest, BackLeavesTheEditModeDroppingTheTicksThenClosesThePage)
{
    auto *controller = openPage();
    controller->toggleCanModify();
    // Unticks 401 and the next line ticks 410, so the back arrow has both a removal and an
    // addition to undo.
    controller->toggleCommunity(401);
    controller->toggleCommunity(410);
    controller->back();
    EXPECT_FALSE(controller->canModify());
    EXPECT_EQ(controller->selection(), QList<int>({405, 402, 401}));
    EXPECT_EQ(controller->headerText(), "共12社区 当前负责3个社区");
    EXPECT_EQ(routeOnTop(), "/communities");
    controller->back();
    frame();
    EXPECT_EQ(routeOnTop(), kBaseRoute);
}

TEST_F(CommunitiesControllerTest, RepliesAfterThePageClosedAreDropped)
{
    // Holds back the shop's reply long enough for the page to close while the request is still
    // open.
    shopReply = shopReply.delayed(300ms);
    // Opened without openPage(), whose settle() could wait for the very reply that has to arrive
    // late.
    auto *controller = open<CommunitiesController>(QStringLiteral("/communities"), butlerArgs(butler(22001, "黄管家")));
    ASSERT_NE(controller, nullptr);
    // The page closes only after the request has reached the server. Closing it sooner might leave
    // no reply to drop.
    ASSERT_TRUE(server.waitForRequests(1, 2s));
    Navigator::instance().back();
    frame();
    // Outlasts the 300 ms delay, so the late reply has had its chance to arrive before the check.
    QTest::qWait(600);
    settle();
    // A late shop reply that was still handled would have gone on to ask for the butler's list.
    EXPECT_EQ(countOf(CommunitiesController::kUserCommunitiesPath), 0);
}
