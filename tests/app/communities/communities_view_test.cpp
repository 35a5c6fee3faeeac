// Both community pages in a window as the app root shows them: the header line and the rows of
// a butler's communities (and of the edit mode with its save bar), the group cards with their
// butlers line, folding and "修改管家"; PNGs under $BOOTVANE_BIN_DIR/renders/communities.
#include "communities_fixture.h"

#include "modules/communities/controllers/communities_controller.h"
#include "modules/community_manage/controllers/community_manage_controller.h"
#include "widgets/select_people_popup_view.h"
#include "support/text_fit.h"
#include "support/visual_tree.h"
#include "support/page_scene_test.h"
#include "pagekit/screen_adapter.h"

using app::CommunitiesController;
using app::CommunityManageController;
using pagekit::Navigator;

namespace {

class CommunitiesViewTest : public apptest::ScenePageTest<communitiestest::CommunitiesFixture>
{
protected:
    // Looks through the whole page unless `in` narrows the search. An item under a hidden parent
    // counts as hidden too, so rows that exist but are not shown are left out.
    [[nodiscard]] QList<QQuickItem *> visibleItems(const char *name, QQuickItem *in = nullptr) const
    {
        QList<QQuickItem *> out;
        for (QQuickItem *item : findAllItems(in ? in : page(), QString::fromLatin1(name)))
            if (item->isVisible())
                out.append(item);
        return out;
    }

    // The texts of the visible items in the order they are found. An empty name stays in the list
    // as an empty text, so the size still equals the number of rows.
    [[nodiscard]] QStringList textsOf(const char *name, QQuickItem *in = nullptr) const
    {
        QStringList out;
        for (QQuickItem *item : visibleItems(name, in))
            out.append(item->property("text").toString());
        return out;
    }
};

// Written as alpha, red, green, blue: FF is opaque, then 08, 55 and F2.
const QColor kPrimary = QColor::fromRgba(0xFF0855F2);

} // namespace

TEST_F(CommunitiesViewTest, ButlersCommunitiesAndTheEditMode)
{
    server.route(CommunitiesController::kShopCommunitiesPath, [](const FakeHttpRequest &) {
        QJsonArray all = communities({401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411});
        all.append(QJsonObject{{"id", 412}}); // no name: the empty text
        return envelope(0, {{"communities", all}});
    });
    server.route(CommunitiesController::kUserCommunitiesPath, [](const FakeHttpRequest &) {
        return envelope(0, {{"communities", communities({405, 402, 401})}});
    });
    push(QStringLiteral("/communities"), butlerArgs(butler(22001, "黄管家")));
    // Waits for the rows themselves, since push() does not wait for the two replies that fill
    // them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return textsOf("communityName").size() == 3; }, kWaitMs));
    settle();
    EXPECT_EQ(textsOf("headerText"), QStringList{"共12社区 当前负责3个社区"});
    EXPECT_EQ(findItem(page(), "topBar")->property("title").toString(), "黄管家");
    // Outside the edit mode the rows keep the order of the butler's reply, not that of the shop's
    // list.
    EXPECT_EQ(textsOf("communityName"), QStringList({"社区405", "社区402", "社区401"}));
    for (QQuickItem *name : visibleItems("communityName"))
        EXPECT_EQ(name->property("color").value<QColor>(), kPrimary);
    EXPECT_TRUE(visibleItems("tick").isEmpty());
    EXPECT_FALSE(findItem(page(), "confirmBar")->isVisible());
    // A tap outside the edit mode does nothing.
    auto *controller = pagekit::Container::instance().find<CommunitiesController>().get();
    tap(visibleItems("communityRow").first());
    EXPECT_EQ(controller->selection(), QList<int>({405, 402, 401}));
    scene.render(QStringLiteral("communities"), QStringLiteral("communities"));

    // The edit mode: every community with its tick, selected first; a tap ticks.
    controller->toggleCanModify();
    frame();
    // Ten of the twelve ticks are enough, as the checks below read only the first five rows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleItems("tick").size() >= 10; }, kWaitMs));
    EXPECT_EQ(findItem(page(), "topBar")->property("title").toString(), "编辑黄管家的社区");
    EXPECT_EQ(textsOf("headerText"), QStringList{"共选中3个社区"});
    // The three selected ones in the shop's order, then 403, the first one that is not selected.
    EXPECT_EQ(textsOf("communityName").mid(0, 4), QStringList({"社区401", "社区402", "社区405", "社区403"}));
    // Row 3 is 403, the first row without a tick. Tapping it appends its id to the end of the
    // selection.
    tap(visibleItems("communityRow").at(3));
    EXPECT_EQ(controller->selection(), QList<int>({405, 402, 401, 403}));
    // Fetched after the tap. Rows 3 and 4 are the border between ticked (403) and unticked (404),
    // so the icon and the name's color are checked on both sides of it.
    const QList<QQuickItem *> ticks = visibleItems("tick");
    EXPECT_TRUE(ticks.at(3)->property("source").toString().endsWith("checked.png"));
    EXPECT_TRUE(ticks.at(4)->property("source").toString().endsWith("uncheck.png"));
    EXPECT_EQ(visibleItems("communityName").at(3)->property("color").value<QColor>(), kPrimary);
    EXPECT_EQ(visibleItems("communityName").at(4)->property("color").value<QColor>(), QColor("#333333"));
    QQuickItem *bar = findItem(page(), "confirmBar");
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->property("color").value<QColor>(), kPrimary);
    // The bar is 45 high plus the screen's bottom inset, and the next check puts its lower edge
    // exactly on the page's. With an inset of 20 it would be 65 high and start 65 above that edge.
    EXPECT_DOUBLE_EQ(bar->height(), 45 + pagekit::ScreenAdapter::instance().bottomInset());
    EXPECT_DOUBLE_EQ(bar->y() + bar->height(), page()->height());
    scene.render(QStringLiteral("communities"), QStringLiteral("communities-edit"));

    // The back arrow leaves the mode and drops the tick.
    controller->back();
    frame();
    EXPECT_FALSE(findItem(page(), "confirmBar")->isVisible());
    // The header is back to the three saved communities. 403, ticked but never saved, is not
    // counted.
    EXPECT_EQ(textsOf("headerText"), QStringList{"共12社区 当前负责3个社区"});
}

TEST_F(CommunitiesViewTest, TheSaveBarIsGreyForAButlerWithoutAName)
{
    server.route(CommunitiesController::kShopCommunitiesPath, [](const FakeHttpRequest &) {
        return envelope(0, {{"communities", communities({401, 402})}});
    });
    server.route(CommunitiesController::kUserCommunitiesPath, [](const FakeHttpRequest &) {
        return envelope(0, {{"communities", QJsonArray{}}});
    });
    // An undefined name makes butler() leave the field out of the JSON altogether, which is not
    // the same as sending an empty name.
    push(QStringLiteral("/communities"), butlerArgs(butler(22009, QJsonValue::Undefined)));
    settle();
    auto *controller = pagekit::Container::instance().find<CommunitiesController>().get();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(textsOf("headerText"), QStringList{"共2社区 当前负责0个社区"});
    controller->toggleCanModify();
    frame();
    // The title is built around the name, so a missing one leaves just the words on either side of
    // it.
    EXPECT_EQ(findItem(page(), "topBar")->property("title").toString(), "编辑的社区");
    QQuickItem *bar = findItem(page(), "confirmBar");
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->property("color").value<QColor>(), QColor("grey"));
    server.route(CommunitiesController::kUpdatePath, [](const FakeHttpRequest &) { return envelope(0); });
    tap(bar); // still saves
    settle();
    // The grey is only a matter of looks: the tap still sends one save.
    EXPECT_EQ(countOf(CommunitiesController::kUpdatePath), 1);
    scene.render(QStringLiteral("communities"), QStringLiteral("communities-unnamed-edit"));
}

TEST_F(CommunitiesViewTest, GroupCardsFoldAndOpenThePicker)
{
    const auto person = [](int id, const char *name, int state) {
        return QJsonObject{{"id", id}, {"name", name}, {"workingState", state}};
    };
    // Three shapes of group: one with butlers and communities, one with a butler but no
    // communities field, and one with nothing but an id.
    QJsonArray groups{
        QJsonObject{{"id", 601},
                    {"name", "望京北区"},
                    {"butlers", QJsonArray{person(22001, "黄管家", 3), person(22002, "吴管家", 4)}},
                    {"communities", QJsonArray{QJsonObject{{"id", 401}, {"name", "望京花园"}}, QJsonObject{{"id", 402}},
                                               QJsonObject{{"id", 405}, {"name", "望京东园"}}}}},
        QJsonObject{{"id", 602}, {"name", "望京南区"}, {"butlers", QJsonArray{person(22004, "冯管家", 0)}}},
        QJsonObject{{"id", 603}},
    };
    // Captures `groups` by reference, so the change made further down is what the next request
    // gets.
    server.route(CommunityManageController::kGroupsPath, [&](const FakeHttpRequest &) {
        return envelope(0, {{"communityGroupList", groups}});
    });
    server.route(CommunityManageController::kAvailablePath, [&](const FakeHttpRequest &) {
        return envelope(
            0, {{"communityGroupButlers", QJsonArray{person(22001, "黄管家", 3), person(22005, "陈管家", 1)}}});
    });
    push(QStringLiteral("/community-manage"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return textsOf("groupName").size() == 3; }, kWaitMs));
    settle();
    EXPECT_EQ(findItem(page(), "topBar")->property("title").toString(), "社区管理");
    EXPECT_EQ(textsOf("groupName"), QStringList({"望京北区", "望京南区", ""}));
    EXPECT_EQ(textsOf("butlerName", findItem(page(), "communityGroup0")), QStringList({"黄管家", "吴管家"}));
    // A group without butlers shows one placeholder text in the same item that otherwise holds a
    // name.
    EXPECT_EQ(textsOf("butlerName", findItem(page(), "communityGroup2")), QStringList({"暂无管家"}));
    // The groups start folded: the first one has three communities, yet no row is visible.
    EXPECT_TRUE(visibleItems("communityRow").isEmpty());
    QQuickItem *button = findItem(findItem(page(), "communityGroup0"), "bindButlerButton");
    EXPECT_EQ(button->property("color").value<QColor>(), QColor("#E2ECFE"));
    // A rectangle's border is an object of its own, so its color takes a second property lookup.
    EXPECT_EQ(button->property("border").value<QObject *>()->property("color").value<QColor>(), kPrimary);
    scene.render(QStringLiteral("communities"), QStringLiteral("community-manage"));

    // The header folds the group out: its communities, indented 40.
    tap(findItem(findItem(page(), "communityGroup0"), "groupHeader"));
    // Only the first group opens. Its second community has no name and still takes a row, with an
    // empty text.
    ASSERT_EQ(textsOf("communityName"), QStringList({"望京花园", "", "望京东园"}));
    for (QQuickItem *name : visibleItems("communityName"))
        EXPECT_DOUBLE_EQ(name->mapToItem(page(), QPointF(0, 0)).x(), 40);
    EXPECT_DOUBLE_EQ(findItem(findItem(page(), "communityGroup0"), "groupArrow")->rotation(), 90);
    scene.render(QStringLiteral("communities"), QStringLiteral("community-manage-expanded"));

    // A reload keeps the group folded out and shows what changed.
    QJsonObject changed = groups.at(0).toObject();
    // toObject() returned a copy. Inserting replaces the two butlers in that copy, and the changed
    // group then has to be put back into `groups` to reach the server's reply.
    changed.insert("butlers", QJsonArray{person(22005, "陈管家", 1)});
    groups.replace(0, changed);
    pagekit::Container::instance().find<CommunityManageController>()->fetchData();
    settle();
    // The three rows are still visible, so the new data did not fold the group.
    EXPECT_EQ(textsOf("communityName").size(), 3);
    EXPECT_EQ(textsOf("butlerName", findItem(page(), "communityGroup0")), QStringList({"陈管家"}));

    // "修改管家": the picker over the available butlers, the present one ticked.
    tap(button);
    settle();
    ASSERT_TRUE(QTest::qWaitFor([] { return Navigator::instance().isBottomSheetOpen(); }, kWaitMs));
    auto *picker = qobject_cast<app::SelectPeoplePopupView *>(Navigator::instance().topRoute()->view());
    // The cast gives null when the sheet on top shows some other view, which ends the test here
    // instead of at the calls below.
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->state()->selection().size(), 1);
    // 22005 is the butler from the reload. 22001, the group's butler before it, is also on the
    // available list but must no longer be ticked.
    EXPECT_EQ(picker->state()->selection().first().id, 22005);
    scene.render(QStringLiteral("communities"), QStringLiteral("community-manage-picker"));
    Navigator::instance().back();
    frame();
}

TEST_F(CommunitiesViewTest, AButlersLineTooLongForItsRowEndsInAnEllipsisBeforeTheButton)
{
    // Gives each name a butler with an id of its own, counted up from 23000.
    const auto butlers = [](const QStringList &names) {
        QJsonArray out;
        for (qsizetype i = 0; i < names.size(); ++i)
            out.append(QJsonObject{{"id", 23000 + i}, {"name", names.at(i)}, {"workingState", 1}});
        return out;
    };
    // Twelve names that are short one by one, so here it is their number that overfills the line
    // and not a single long name.
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many.append(QStringLiteral("值班管家%1").arg(i));
    const struct
    {
        const char *what;
        QStringList names;
        qsizetype shown; // -1: some, not all
        // Whether the last name shown ends in an ellipsis.
        bool cut;
    } cases[] = {
        {"two short names", {QStringLiteral("黄管家"), QStringLiteral("吴管家")}, 2, false},
        {"one name of 1000 characters", {QStringLiteral("黄管家").repeated(334)}, 1, true},
        {"a real name's length", {QStringLiteral("黄管家").repeated(10)}, 1, true},
        {"twelve names", many, -1, true},
    };
    QJsonArray groups;
    // The cards come in the order of the cases, with ids 700 to 703, and carry the case's text as
    // the group name. The loop below relies on this order when it finds a card by the case's
    // index.
    for (const auto &c : cases)
        groups.append(QJsonObject{{"id", 700 + groups.size()}, {"name", c.what}, {"butlers", butlers(c.names)}});
    server.route(CommunityManageController::kGroupsPath, [&](const FakeHttpRequest &) {
        return envelope(0, {{"communityGroupList", groups}});
    });
    push(QStringLiteral("/community-manage"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return textsOf("groupName").size() == 4; }, kWaitMs));
    settle();
    EXPECT_EQ(textFitFaultsAtRest([this] { return page(); }), QStringList());
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.what);
        // Searches one card only, since the other cards have items of the same name.
        const QList<QQuickItem *> names = visibleItems("butlerName",
                                                       findItem(page(), QStringLiteral("communityGroup%1").arg(i)));
        ASSERT_FALSE(names.isEmpty());
        // How many of the twelve names fit depends on the width of the line, so that case only
        // asks for fewer than twelve. The assertion above already demands at least one.
        if (c.shown >= 0)
            EXPECT_EQ(names.size(), c.shown);
        else
            EXPECT_LT(names.size(), c.names.size());
        // Only the last name shown may be cut, and a line that does not hold every name is.
        for (qsizetype n = 0; n + 1 < names.size(); ++n)
            EXPECT_FALSE(names.at(n)->property("truncated").toBool()) << n;
        // With two short names the last one is whole. In the other three cases the line runs out
        // of room, so the last name shown has to be cut.
        EXPECT_EQ(names.last()->property("truncated").toBool(), c.cut);
    }
    scene.render(QStringLiteral("communities"), QStringLiteral("community-manage-long-names"));
}
