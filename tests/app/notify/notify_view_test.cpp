// The "mine" tab and the arrival-notification pages loaded offscreen in the app root: what they
// show, the editor's preview for each way, the list's empty view, and renderings for review by
// eye (renders/notify/*.png under the binary folder).
#include "../settings/settings_fixture.h"

#include "support/ui_steps.h"

#include "modules/add_notify_config/views/add_notify_config_view.h"
#include "modules/notify_config_list/views/notify_config_list_view.h"
#include "modules/notify_history/views/notify_history_view.h"
#include "modules/select_station_page/views/select_station_page_view.h"
#include "modules/tenant_mine/views/tenant_mine_view.h"
#include "toolkit/binding.h"
#include "toolkit/media_data.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>

using namespace settingstest;

namespace {

// Wraps `data` in the success envelope the app reads, with code 0. For example,
// okBody({{"settings", QJsonArray{}}}) gives {"code":0,"data":{"settings":[]}}.
QByteArray okBody(const QJsonObject &data)
{
    return QJsonDocument(QJsonObject{{"code", 0}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// Shared by the list test and the editor test. Both expect the two names joined by "、" in this
// order, so a change here must be matched in their expected texts.
QJsonArray twoStations()
{
    return {QJsonObject{{"id", 501}, {"name", "望京花园东门"}}, QJsonObject{{"id", 502}, {"name", "望京西园北门"}}};
}

// Loads the real root QML file for each test and then swaps pages in it through show(). The tests
// reach items by object name and controllers through the view of the top route.
class NotifyViewTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // MediaData is one object for the whole process, so the size found here is put back in
        // TearDown. Otherwise tests that run later would lay out at 375 x 812.
        savedSize = toolkit::MediaData::instance().size();
        toolkit::MediaData::instance().setSize({375, 812});
        // The user type decides which rows the "mine" tab shows. With type 7 the community and
        // arrange rows are hidden, while an unrestricted user of type 4 would get both.
        logInAs(7, "望京配送站");
        auto &binding = toolkit::Binding::ensureInitialized();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on
        // with a null window. TearDown still runs and restores the size.
        ASSERT_NE(binding.runApp(QUrl(QStringLiteral("qrc:/qt/qml/App/AppRoot.qml"))), nullptr);
        window = binding.window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    void TearDown() override
    {
        toolkit::MediaData::instance().setSize(savedSize);
        SettingsFixture::TearDown();
    }

    // Replaces the whole route stack with a page of type V and returns its root item once it is
    // visible in the window. The item belongs to that page, so a pointer from an earlier show()
    // must not be used after the next one. That is why the tests assign `page` anew.
    template <class V>
    QQuickItem *show(const QVariantMap &arguments = {})
    {
        // Without a transition the page stands in its final place at once, so taps and renderings
        // don't catch it halfway through an animation.
        pagekit::Navigator::instance().offAll(pagekit::builder<V>(), arguments,
                                              pagekit::RouteOptions::of(pagekit::Route::Transition::None));
        frame();
        QQuickItem *page = pagekit::Navigator::instance().topRoute()->view()->item();
        // An ASSERT can't be used in a function that returns a value. The null test in the lambda
        // below therefore turns a missing page into a failed wait instead of a crash.
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return page && page->window() == window && page->isVisible(); }, kWaitMs));
        QTest::qWait(300); // the first frames of the page, before anything is tapped
        return page;
    }

    // Gathers the "text" of the items called `name` under `in`, in the order findAllItems gives
    // them. Callers compare by position: in a list card, phone and name come first, then the
    // stations, then the way of notifying.
    static QStringList texts(QQuickItem *in, const QString &name)
    {
        QStringList out;
        for (QQuickItem *item : findAllItems(in, name))
            out.append(item->property("text").toString());
        return out;
    }

    QSizeF savedSize;
    QQuickWindow *window = nullptr;
};

} // namespace

TEST_F(NotifyViewTest, MineTabShowsItsRowsForAVehicleManager)
{
    QQuickItem *page = show<app::TenantMineView>();
    // The row does not have its number from the start, so the test waits for the full text.
    // "rowText" is searched inside versionRow, so a like-named text in another row can't be taken
    // for it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return findItem(findItem(page, "versionRow"), "rowText")->property("text").toString() == "版本2.3.1.45";
        },
        kWaitMs));
    for (const char *row :
         {"travelRecordRow", "notifyRow", "feedbackRow", "shopRow", "versionRow", "deleteRow", "logoutRow"})
        EXPECT_TRUE(findItem(page, row)->isVisible()) << row;
    // The two rows are hidden, not left out. They must exist in the item tree, because the result
    // of findItem is dereferenced here without a null check.
    EXPECT_FALSE(findItem(page, "communityRow")->isVisible());
    EXPECT_FALSE(findItem(page, "arrangeRow")->isVisible());
    EXPECT_FALSE(findItem(findItem(page, "versionRow"), "rowArrow")->isVisible());
    render("tenant-mine");
}

TEST_F(NotifyViewTest, ListShowsCardsOrTheEmptyViewUnderTheHistoryBar)
{
    // The answer has to be in place before show(), because the page asks for its settings as it
    // opens. The second record has no "stations" key, so a card is also built from a record
    // without stations.
    answer(
        "/veh_manager_sms/get_settings",
        FakeHttpReply::json(okBody(
            {{"settings",
              QJsonArray{QJsonObject{{"id", 1},
                                     {"phone", "13912345678"},
                                     {"name", "王经理"},
                                     {"notifyType", 0},
                                     {"stations", twoStations()}},
                         QJsonObject{{"id", 2}, {"phone", "13787654321"}, {"name", "李主管"}, {"notifyType", 1}}}}})));
    QQuickItem *page = show<app::NotifyConfigListView>();
    // card1 is the last of the two cards. Once it exists the list has been filled and card0 can be
    // read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(page, "card1") != nullptr; }, kWaitMs));
    EXPECT_EQ(texts(findItem(page, "card0"), "value"),
              (QStringList{"13912345678  王经理", "望京花园东门、望京西园北门", "短信通知"}));
    EXPECT_FALSE(findItem(page, "emptyView")->isVisible());
    render("notify-list");

    // The new answer takes the place of the first one for this path. The page is opened a second
    // time so that it loads again and gets the empty list.
    answer("/veh_manager_sms/get_settings", FakeHttpReply::json(okBody({{"settings", QJsonArray{}}})));
    page = show<app::NotifyConfigListView>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(page, "emptyView")->isVisible(); }, kWaitMs));
    EXPECT_TRUE(findItem(page, "historyBar")->isVisible());
    render("notify-list-empty");
}

TEST_F(NotifyViewTest, EditorPreviewFollowsTheWay)
{
    // The item has no "notifyType", and the editor then starts as for a text message, with one
    // preview line. Switching to type 1 below adds the second.
    const app::NotifyConfigItem item = app::NotifyConfigItem::fromJson(
        QJsonObject{{"id", 1}, {"phone", "13912345678"}, {"name", "王经理"}, {"stations", twoStations()}});
    QQuickItem *page = show<app::AddNotifyConfigView>({{"item", QVariant::fromValue(item)}});
    // show() gives just the root item, so the controller is fetched through the view of the top
    // route. The test uses it to switch the way without tapping.
    auto *controller =
        qobject_cast<app::AddNotifyConfigView *>(pagekit::Navigator::instance().topRoute()->view())->controller();
    EXPECT_EQ(findItem(page, "stationsText")->property("text").toString(), "望京花园东门、望京西园北门");
    EXPECT_EQ(findItem(findItem(page, "phoneField"), "input")->property("text").toString(), "13912345678");
    // Counts the direct children that are visible. A line that does not apply may stay in the tree
    // while hidden, so the plain number of children would not tell the two ways apart.
    const auto previewLines = [&] {
        int shown = 0;
        for (QQuickItem *line : findItem(page, "preview")->childItems())
            shown += line->isVisible() ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(previewLines(), 1);
    render("notify-editor-sms");
    controller->setNotifyType(1);
    QTest::qWait(50);
    EXPECT_EQ(previewLines(), 2);
    // Typing a wrong number shows the message under the field.
    QQuickItem *input = findItem(findItem(page, "phoneField"), "input");
    // Seven digits beginning with 12 are not a mobile number. Setting the property changes the
    // field's text just as typing would, and the short wait gives the message time to appear.
    input->setProperty("text", "1291234");
    QTest::qWait(50);
    EXPECT_EQ(findItem(findItem(page, "phoneField"), "error")->property("text").toString(), "请输入正确的手机号");
    render("notify-editor-call");

    // Without an "item" argument the editor starts a new entry, so the station text is the prompt
    // to choose and not a list of names.
    page = show<app::AddNotifyConfigView>();
    EXPECT_EQ(findItem(page, "stationsText")->property("text").toString(), "请选择站点");
    render("notify-editor-new");
}

// The limit is four grapheme clusters, not four UTF-16 units. "😀王小明" is five units long because
// the emoji takes two, so a plain length limit of four would lose the 明.
TEST_F(NotifyViewTest, NameFieldKeepsFourCharactersAsAPersonCountsThem)
{
    QQuickItem *page = show<app::AddNotifyConfigView>();
    auto *controller =
        qobject_cast<app::AddNotifyConfigView *>(pagekit::Navigator::instance().topRoute()->view())->controller();
    QQuickItem *input = findItem(findItem(page, "nameField"), "input");
    ASSERT_NE(input, nullptr);
    // Each pair is the pasted text and what must remain of it. In the family case the emoji is
    // eight UTF-16 units but counts once, so 王小明 fits beside it and 李 is dropped. In the accent
    // case "e" and its mark count as one, which leaves room for "abc" and drops "d". The last pair
    // is under the limit and stays whole.
    const std::pair<QString, QString> cases[] = {
        {"😀王小明abc", "😀王小明"},
        {"王小明李四", "王小明李"},
        {"👨‍👩‍👧王小明李", "👨‍👩‍👧王小明"}, // one family emoji of five code points
        {"e\u0301abcd", "e\u0301abc"},                                     // a letter and its combining accent
        {"😀😀", "😀😀"},
    };
    for (const auto &[pasted, kept] : cases) {
        SCOPED_TRACE(pasted.toStdString());
        input->setProperty("text", pasted);
        QTest::qWait(20);
        // The shortened text must reach both the field and the controller, or the page would show
        // one name and hold another. Cutting is silent, so nameError stays empty.
        EXPECT_EQ(input->property("text").toString(), kept);
        EXPECT_EQ(controller->name(), kept);
        EXPECT_EQ(controller->nameError(), "");
    }
    // Typed: a fifth character has no effect.
    input->setProperty("text", "");
    // Key events go to the item with the active focus, so the field needs it before the first key
    // is sent to the window.
    input->forceActiveFocus();
    for (const char key : {'a', 'b', 'c', 'd', 'e'})
        QTest::keyClick(window, key);
    EXPECT_EQ(input->property("text").toString(), "abcd");
    EXPECT_EQ(controller->name(), "abcd");
}

TEST_F(NotifyViewTest, PickerAndHistoryRender)
{
    answer("/veh_manager_sms/get_stations",
           FakeHttpReply::json(okBody({{"stations", QJsonArray{QJsonObject{{"id", 501}, {"name", "望京花园东门"}},
                                                               QJsonObject{{"id", 502}, {"name", "望京西园北门"}},
                                                               QJsonObject{{"id", 503}, {"name", "花家地南门"}}}}})));
    // The selection is parsed separately from the server's list, so station 502 must be ticked
    // although it is not the same object as the entry in the reply.
    QList<app::Stations> selected = {app::Stations::fromJson(QJsonObject{{"id", 502}, {"name", "望京西园北门"}})};
    QQuickItem *page = show<app::SelectStationPageView>({{"selectedStations", QVariant::fromValue(selected)}});
    // Row 503 is the last station of the reply. When it exists the two rows checked below do too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(page, "stationRow503") != nullptr; }, kWaitMs));
    EXPECT_EQ(findItem(findItem(page, "stationRow502"), "tick")->property("source").toUrl().fileName(), "checked.png");
    EXPECT_EQ(findItem(findItem(page, "stationRow501"), "tick")->property("source").toUrl().fileName(), "uncheck.png");
    render("notify-station-picker");

    QJsonArray records;
    // Four different statuses, one per record, so the rendering shows how each looks. The times go
    // back an hour per record, from 1765872000 for record 0 to 1765861200 for record 3.
    const QList<int> statuses = {1, 11, 12, 3};
    for (int i = 0; i < statuses.size(); ++i)
        records.append(QJsonObject{{"id", i},
                                   {"phone", "13912345678"},
                                   {"notifyStatus", statuses[i]},
                                   {"msg", "车辆【无人车01】已到达【望京花园东门】，请及时关注"},
                                   {"createTime", 1765872000 - i * 3600}});
    answer("/veh_manager_sms/get_records", FakeHttpReply::json(okBody({{"records", records}})));
    page = show<app::NotifyHistoryView>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(page, "record3") != nullptr; }, kWaitMs));
    EXPECT_EQ(findItem(page, "note")->property("text").toString(), "仅显示最近7天的通知");
    // Index 2 is the third "value" text of the card. Record 1 has status 11, which must read as
    // notified by phone.
    EXPECT_EQ(texts(findItem(page, "record1"), "value").at(2), "电话已通知");
    render("notify-history");
}

TEST_F(NotifyViewTest, HistoryKeepsItsPlaceWhenAPageIsAppended)
{
    // Builds 20 records with ids from `first` on. page(0) covers 0 to 19 and page(20) covers 20 to
    // 39, so no id occurs twice and the controller ends up with 40 records.
    const auto page = [](int first) {
        QJsonArray out;
        for (int i = 0; i < 20; ++i)
            out.append(QJsonObject{{"id", first + i},
                                   {"phone", "13912345678"},
                                   {"notifyStatus", 1},
                                   {"msg", QStringLiteral("第%1条").arg(first + i)},
                                   {"createTime", 1765872000}});
        return out;
    };
    answer("/veh_manager_sms/get_records", FakeHttpReply::json(okBody({{"records", page(0)}})));
    QQuickItem *view = show<app::NotifyHistoryView>();
    auto *controller =
        qobject_cast<app::NotifyHistoryView *>(pagekit::Navigator::instance().topRoute()->view())->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->records().size() == 20; }, kWaitMs));
    QQuickItem *list = findItem(view, "recordList");
    ASSERT_NE(list, nullptr);
    const auto contentY = [&] { return list->property("contentY").toReal(); };
    // The content of a ListView need not begin at 0, so the scroll position is set and checked
    // relative to originY.
    const qreal originY = list->property("originY").toReal();
    QTest::qWait(100);
    // Scrolled down to the 15th card or so, the next page arrives.
    list->setProperty("contentY", originY + 14 * 170);
    QTest::qWait(100);
    const qreal before = contentY();
    // Makes sure the list really scrolled. If it had stayed at the top, the comparison at the end
    // would pass even when the list jumps back to the top.
    ASSERT_GT(before, originY + 1000);
    answer("/veh_manager_sms/get_records", FakeHttpReply::json(okBody({{"records", page(20)}})));
    // With false the controller keeps the records it has and adds the next page: 20 and 20 make
    // 40.
    controller->getData(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->records().size() == 40; }, kWaitMs));
    QTest::qWait(200);
    // A list that started over when its model changed would be back at its origin, more than 1000
    // away from `before`. The tolerance of 1 allows for rounding alone.
    EXPECT_NEAR(contentY(), before, 1.0);
    render("notify-history-appended");
}
