// The arrival-notification pages' controllers against a fake API server: the list's cards,
// delete and reloads; the editor's body, checks and station picking; the picker's ticks and
// result; the history's paging and status texts.
#include "../settings/settings_fixture.h"

#include "modules/add_notify_config/controllers/add_notify_config_controller.h"
#include "modules/add_notify_config/views/add_notify_config_view.h"
#include "modules/notify_config_list/controllers/notify_config_list_controller.h"
#include "modules/notify_config_list/views/notify_config_list_view.h"
#include "modules/notify_history/controllers/notify_history_controller.h"
#include "modules/select_station_page/controllers/select_station_page_controller.h"
#include "modules/select_station_page/views/select_station_page_view.h"

#include <QJsonArray>

using namespace settingstest;
using app::AddNotifyConfigController;
using app::NotifyConfigListController;
using app::NotifyHistoryController;
using app::SelectStationPageController;

namespace {

// Runs the notification list, editor, station picker and history controllers against scripted HTTP
// replies and checks their state, toasts, dialogs and the requests they send. A test first
// installs the replies, then creates a controller in the container or pushes its view, runs a
// frame and waits for the loading to end before it acts. Replies have to be in place by then,
// because the first load starts without a further call. The picker passes its selection to the
// editor as a navigation result, so those tests also depend on the order of pages on the
// navigator's stack.
QByteArray ok(const QJsonObject &data)
{
    return QJsonDocument(QJsonObject{{"code", 0}, {"data", data}}).toJson(QJsonDocument::Compact);
}

QJsonObject station(int id, const QString &name)
{
    return {{"id", id}, {"name", name}};
}

app::Stations stationModel(int id, const QString &name)
{
    return app::Stations::fromJson(station(id, name));
}

QString queryValue(const FakeHttpRequest &request, const QString &key)
{
    // The first match wins. A missing key gives a null string, which compares equal to an empty
    // value.
    for (const auto &[k, v] : request.query()) {
        if (k == key)
            return v;
    }
    return {};
}

QList<qint64> idsOf(const QList<app::Stations> &stations)
{
    QList<qint64> ids;
    // A station without an id is listed as -1, so the result keeps the length and order of the
    // input.
    for (const app::Stations &s : stations)
        ids.append(s.id.value_or(-1));
    return ids;
}

class NotifyPagesTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        logInAs(7, "望京配送站");
        // A page under the pages these tests open, so that back() has somewhere to go.
        pagekit::Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
    }

    /// Pushes a page of view V with `arguments` (it registers its controller) and returns it.
    template <class V, class C>
    C *push(const QVariantMap &arguments = {})
    {
        pagekit::Navigator::instance().to(pagekit::builder<V>(), arguments);
        // The cast gives null when the top page is not a V, which is reported here and returned as
        // null, so callers can assert on it. C appears only in the return type and cannot be
        // deduced, so calls name both types.
        auto *view = qobject_cast<V *>(pagekit::Navigator::instance().topRoute()->view());
        EXPECT_NE(view, nullptr);
        frame();
        return view ? view->controller() : nullptr;
    }

    /// The JSON body of the last request to `path`.
    QJsonObject lastJson(const QString &path) const
    {
        const auto requests = requestsTo(path);
        // With no request, or a body that is not a JSON object, the result is an empty object, so
        // a comparison fails with a readable difference instead of reading past the list.
        return requests.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(requests.last().body).object();
    }
};

} // namespace

TEST_F(NotifyPagesTest, ListShowsCardsAndKeepsThemWhenALoadFails)
{
    // The three entries cover a complete setting, one with explicit nulls and no name, and one
    // with an unknown type and neither phone nor stations. All three must become cards.
    answer(
        NotifyConfigListController::kSettingsPath,
        FakeHttpReply::json(ok(
            {{"settings", QJsonArray{QJsonObject{{"id", 1},
                                                 {"phone", "13912345678"},
                                                 {"name", "王经理"},
                                                 {"notifyType", 1},
                                                 {"stations", QJsonArray{station(501, "东门"), station(502, "北门")}}},
                                     QJsonObject{{"id", 2},
                                                 {"phone", "13787654321"},
                                                 {"notifyType", QJsonValue::Null},
                                                 {"stations", QJsonValue::Null}},
                                     QJsonObject{{"id", 3}, {"name", "赵"}, {"notifyType", 7}}}}})));
    auto list = pagekit::Container::instance().put<NotifyConfigListController>(
        std::make_unique<NotifyConfigListController>());
    frame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->settings().size() == 3; }, kWaitMs));
    const QVariantList cards = list->cards();
    const auto card = [&](int i, const char *key) { return cards.at(i).toMap().value(key).toString(); };
    EXPECT_EQ(card(0, "stationsText"), "东门、北门");
    EXPECT_EQ(card(0, "typeName"), "电话通知");
    EXPECT_EQ(card(1, "name"), "");
    EXPECT_EQ(card(1, "stationsText"), "");
    // A null type falls back to the text-message label, whereas the unknown type 7 of the third
    // entry gives an empty one.
    EXPECT_EQ(card(1, "typeName"), "短信通知");
    EXPECT_EQ(card(2, "phone"), "");
    EXPECT_EQ(card(2, "typeName"), "");

    // Refused, without a list, or not answered: the cards stay.
    for (FakeHttpReply reply : {FakeHttpReply::json(R"({"code":4001,"msg":"x"})"), FakeHttpReply::json(ok({})),
                                FakeHttpReply::withAction(FakeHttpReply::Action::closeWithoutReply)}) {
        answer(NotifyConfigListController::kSettingsPath, reply);
        // The spy is connected before the load starts, so an end signal that comes quickly is
        // still counted.
        QSignalSpy done(list->loads(), &app::ListLoads::ended);
        list->getData();
        ASSERT_TRUE(done.wait(kWaitMs));
        EXPECT_EQ(list->settings().size(), 3);
    }
}

TEST_F(NotifyPagesTest, DeleteAsksSendsTheIdAsJsonAndReloads)
{
    answer(NotifyConfigListController::kSettingsPath,
           FakeHttpReply::json(
               ok({{"settings", QJsonArray{QJsonObject{{"id", 41}, {"phone", "13912345678"}, {"name", "王经理"}}}}})));
    answer(NotifyConfigListController::kDeletePath, FakeHttpReply::json(ok({})));
    auto list = pagekit::Container::instance().put<NotifyConfigListController>(
        std::make_unique<NotifyConfigListController>());
    frame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->settings().size() == 1; }, kWaitMs));
    list->deleteConfig(0);
    ASSERT_NE(topDialog(), nullptr);
    EXPECT_EQ(topDialog()->content(), "确认删除?");
    topDialog()->cancelTapped();
    // There is no condition to wait for when nothing should happen, so a fixed pause gives an
    // unwanted delete request time to show up.
    QTest::qWait(100);
    EXPECT_TRUE(requestsTo(NotifyConfigListController::kDeletePath).isEmpty());

    // The first load is already recorded, so only a count above this one proves that the delete
    // caused another.
    const qsizetype loads = requestsTo(NotifyConfigListController::kSettingsPath).size();
    list->deleteConfig(0);
    topDialog()->confirmTapped();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return requestsTo(NotifyConfigListController::kSettingsPath).size() > loads; }, kWaitMs));
    // The call took row 0, but the body must carry that row's id, 41.
    EXPECT_EQ(lastJson(NotifyConfigListController::kDeletePath), (QJsonObject{{"id", 41}}));
    // Only the start is compared, so a charset after the media type is accepted.
    EXPECT_TRUE(requestsTo(NotifyConfigListController::kDeletePath)
                    .last()
                    .header("content-type")
                    .startsWith("application/json"));
    EXPECT_TRUE(toasts.contains("删除成功"));
}

TEST_F(NotifyPagesTest, ListReloadsWhenTheEditorClosesAnyWay)
{
    answer(NotifyConfigListController::kSettingsPath,
           FakeHttpReply::json(
               ok({{"settings", QJsonArray{QJsonObject{{"id", 41},
                                                       {"phone", "13912345678"},
                                                       {"name", "王经理"},
                                                       {"stations", QJsonArray{station(501, "东门")}}}}}})));
    // The whole view is pushed here, because the editor opens above it and the list has to notice
    // when that page closes.
    auto list = push<app::NotifyConfigListView, NotifyConfigListController>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->settings().size() == 1; }, kWaitMs));
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "edit" : "add");
        const qsizetype loads = requestsTo(NotifyConfigListController::kSettingsPath).size();
        if (edit)
            list->editConfig(0);
        else
            list->addConfig();
        auto *editor = qobject_cast<app::AddNotifyConfigView *>(pagekit::Navigator::instance().topRoute()->view());
        ASSERT_NE(editor, nullptr);
        // A new item must have no id: whether one is present decides if saving goes to the create
        // or the update path.
        EXPECT_EQ(editor->controller()->item().id, edit ? std::optional<qint64>(41) : std::nullopt);
        EXPECT_EQ(editor->controller()->name(), edit ? "王经理" : "");
        EXPECT_EQ(editor->controller()->stationsText(), edit ? "东门" : "");
        editor->controller()->back(); // the back arrow: nothing saved
        // The reload follows from the editor closing and not from a save, so leaving by the back
        // arrow is enough.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return requestsTo(NotifyConfigListController::kSettingsPath).size() > loads; }, kWaitMs));
    }
}

TEST_F(NotifyPagesTest, EditorSendsFiveKeysToCreateOrUpdate)
{
    answer(AddNotifyConfigController::kCreatePath, FakeHttpReply::json(ok({{"id", 9}})));
    answer(AddNotifyConfigController::kUpdatePath, FakeHttpReply::json(ok({})));
    struct Case
    {
        const char *name;
        QVariantMap arguments;
        QList<app::Stations> stations;
        int notifyType;
        QString path;
        // Held as a JSON value so that creating can expect an explicit null; the whole body is
        // compared, and leaving the key out would not match.
        QJsonValue id;
        QString stationIds;
    };
    // Its phone, name and type come from the stored item; the phone and name are overwritten
    // below, so the request must show the edited values and keep only the id.
    app::NotifyConfigItem existing = app::NotifyConfigItem::fromJson(
        QJsonObject{{"id", 41}, {"phone", "13700000000"}, {"name", "旧"}, {"notifyType", 1}});
    const QList<Case> cases = {
        {"create with two stations",
         {},
         {stationModel(1, "A"), stationModel(2, "B")},
         0,
         AddNotifyConfigController::kCreatePath,
         QJsonValue::Null,
         "1,2"},
        {"create without stations", {}, {}, 1, AddNotifyConfigController::kCreatePath, QJsonValue::Null, ""},
        {"update",
         {{"item", QVariant::fromValue(existing)}},
         {stationModel(3, "C")},
         1,
         AddNotifyConfigController::kUpdatePath,
         41,
         "3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *editor = push<app::AddNotifyConfigView, AddNotifyConfigController>(c.arguments);
        ASSERT_NE(editor, nullptr);
        editor->setPhone("13912345678");
        editor->setName("张三");
        editor->setNotifyType(c.notifyType);
        // The picker's "确定" hands back the selection.
        editor->selectStations();
        auto *picker = qobject_cast<app::SelectStationPageView *>(pagekit::Navigator::instance().topRoute()->view());
        ASSERT_NE(picker, nullptr);
        // Closes the picker with a ready-made selection, standing in for its confirm button. The
        // value must be wrapped as a list of stations, the type the picker itself returns.
        pagekit::Navigator::instance().back(QVariant::fromValue(c.stations));
        ASSERT_TRUE(QTest::qWaitFor([&] { return idsOf(editor->selectedStations()) == idsOf(c.stations); }, kWaitMs));
        // Requests add up over the cases: the second create starts with one already recorded and
        // must wait for two.
        const qsizetype sent = requestsTo(c.path).size();
        editor->saveItem();
        ASSERT_NE(topDialog(), nullptr);
        EXPECT_EQ(topDialog()->content(), "确认保存?");
        topDialog()->confirmTapped();
        ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(c.path).size() > sent; }, kWaitMs));
        EXPECT_EQ(lastJson(c.path), (QJsonObject{{"id", c.id},
                                                 {"phone", "13912345678"},
                                                 {"name", "张三"},
                                                 {"notifyType", c.notifyType},
                                                 {"stationIds", c.stationIds}}));
        // A successful save closes the editor and uncovers the plain page pushed in set-up, so the
        // next case starts from the same stack.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pagekit::Navigator::instance().currentRoute() == "/View"; }, kWaitMs));
        EXPECT_TRUE(toasts.contains("保存完成"));
    }
}

TEST_F(NotifyPagesTest, EditorRefusesAnEmptyNameAndAWrongNumberAndCutsLongInput)
{
    auto *editor = push<app::AddNotifyConfigView, AddNotifyConfigController>();
    ASSERT_NE(editor, nullptr);
    editor->setPhone("13912345678");
    editor->saveItem();
    EXPECT_EQ(toasts.last(), "姓名为必填项");
    EXPECT_EQ(app::OverlayState::instance().toastGravity(), app::OverlayState::ToastGravity::Top);
    // No dialog means the check stopped the save before it asked for confirmation.
    EXPECT_EQ(topDialog(), nullptr);

    editor->setName("张三李四王五");
    // Six characters are cut to the first four; below, fifteen digits are cut to the first eleven.
    EXPECT_EQ(editor->name(), "张三李四");
    editor->setPhone("139123456789999");
    EXPECT_EQ(editor->phone(), "13912345678");
    EXPECT_EQ(editor->phoneError(), "");
    // The values fail in different ways: a second digit that is not accepted, one digit too few, a
    // letter in the last place at the right length, and nothing at all.
    for (const char *wrong : {"12912345678", "1391234567", "1391234567a", ""}) {
        SCOPED_TRACE(wrong);
        editor->setPhone(QString::fromLatin1(wrong));
        // The inline error is checked only for text that was entered; an empty number must still
        // be refused on saving.
        if (*wrong) {
            EXPECT_EQ(editor->phoneError(), "请输入正确的手机号");
        }
        editor->saveItem();
        EXPECT_EQ(toasts.last(), "请输入正确的手机号");
        EXPECT_EQ(topDialog(), nullptr);
    }
    EXPECT_TRUE(requestsTo(AddNotifyConfigController::kCreatePath).isEmpty());

    // A refused save keeps the page and the input.
    answer(AddNotifyConfigController::kCreatePath, FakeHttpReply::json(R"({"code":4001,"msg":"姓名为1-4个字符"})"));
    // The loop ended with an empty number, so a valid one is needed to get past the local checks;
    // the refusal then comes from the server's reply.
    editor->setPhone("13912345678");
    editor->saveItem();
    topDialog()->confirmTapped();
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.contains("姓名为1-4个字符"); }, kWaitMs));
    EXPECT_EQ(pagekit::Navigator::instance().currentRoute(), "/AddNotifyConfigView");
    EXPECT_EQ(editor->name(), "张三李四");
}

TEST_F(NotifyPagesTest, EditorOpenedWithAnItemWithoutNameAsksForOne)
{
    const app::NotifyConfigItem item = app::NotifyConfigItem::fromJson(
        QJsonObject{{"id", 5}, {"phone", "13912345678"}});
    auto *editor = push<app::AddNotifyConfigView, AddNotifyConfigController>({{"item", QVariant::fromValue(item)}});
    EXPECT_EQ(editor->initialName(), "");
    EXPECT_EQ(editor->initialPhone(), "13912345678");
    // The item carries no type, and the editor takes 0 for it.
    EXPECT_EQ(editor->notifyType(), 0);
    editor->saveItem();
    EXPECT_EQ(toasts.last(), "姓名为必填项");
}

TEST_F(NotifyPagesTest, PickerTogglesByIdAndReturnsHiddenSelectionsOrNothing)
{
    answer(SelectStationPageController::kStationsPath,
           FakeHttpReply::json(
               ok({{"stations", QJsonArray{station(501, "东门"), station(502, "北门"), station(503, "南门")}}})));
    // Station 999 is not in the server's list, so it has no row, yet it must survive in the
    // result. The order also differs from the rows, which shows that matching goes by id and not
    // by position.
    const QList<app::Stations> handedIn = {stationModel(502, "北门"), stationModel(999, "已停用站点"),
                                           stationModel(501, "东门")};

    struct Case
    {
        const char *name;
        QList<int> taps; // row indexes
        bool confirm;
        // No value means that the picker was left without handing back a selection, which is
        // different from handing back an empty one.
        std::optional<QList<qint64>> returned;
    };
    // Rows 0 to 2 are 501, 502 and 503. In the first case tapping row 0 removes 501, leaving 502
    // and 999, and tapping row 2 appends 503. In the second, 503 is added and removed again, so
    // the order handed in returns unchanged.
    const QList<Case> cases = {
        {"untick one, tick a third", {0, 2}, true, QList<qint64>{502, 999, 503}},
        {"tick and untick the same", {2, 2}, true, QList<qint64>{502, 999, 501}},
        {"changed, then back", {0, 1, 2}, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pagekit::Result result = pagekit::Navigator::instance().to(
            pagekit::builder<app::SelectStationPageView>(), {{"selectedStations", QVariant::fromValue(handedIn)}});
        auto *view = qobject_cast<app::SelectStationPageView *>(pagekit::Navigator::instance().topRoute()->view());
        ASSERT_NE(view, nullptr);
        SelectStationPageController *picker = view->controller();
        frame();
        ASSERT_TRUE(QTest::qWaitFor([&] { return picker->allStations().size() == 3; }, kWaitMs));
        EXPECT_EQ(picker->rows().at(0).toMap().value("checked").toBool(), true);
        EXPECT_EQ(picker->rows().at(2).toMap().value("checked").toBool(), false);
        for (int tap : c.taps)
            picker->toggle(tap);
        if (c.confirm)
            picker->confirm();
        else
            picker->back();
        // Both ways out complete the result at once, so it is read without waiting; only
        // confirming puts a value in it.
        ASSERT_TRUE(result.isCompleted());
        EXPECT_EQ(result.hasValue(), c.returned.has_value());
        if (c.returned) {
            EXPECT_EQ(idsOf(result.value().value<QList<app::Stations>>()), *c.returned);
        }
    }
}

TEST_F(NotifyPagesTest, EditorKeepsItsStationsWhenThePickerIsLeftByBack)
{
    const app::NotifyConfigItem item = app::NotifyConfigItem::fromJson(QJsonObject{
        {"id", 5}, {"name", "王"}, {"phone", "13912345678"}, {"stations", QJsonArray{station(501, "东门")}}});
    auto *editor = push<app::AddNotifyConfigView, AddNotifyConfigController>({{"item", QVariant::fromValue(item)}});
    editor->selectStations();
    pagekit::Navigator::instance().back();
    // Gives the result of the closed picker time to arrive, since the point is that the selection
    // does not change.
    QTest::qWait(50);
    EXPECT_EQ(idsOf(editor->selectedStations()), QList<qint64>{501});
    EXPECT_EQ(editor->stationsText(), "东门");
    EXPECT_EQ(editor->saveBody().value("stationIds").toString(), "501");
}

namespace {

// The first id can be chosen so that records of different pages can be told apart.
QJsonArray records(int count, int firstId = 1)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(QJsonObject{{"id", firstId + i},
                               {"phone", "13912345678"},
                               {"msg", "到站"},
                               {"notifyStatus", 1},
                               {"createTime", 1765872000}});
    return out;
}

} // namespace

TEST_F(NotifyPagesTest, HistoryPagesByTwentyUntilAShortPage)
{
    // The records of each requested page, in request order.
    QList<QJsonArray> pages;
    // The handler takes the next prepared page on each request, whatever number was asked for, and
    // answers with an empty page when none is left. The page numbers are therefore checked
    // separately, from the recorded requests.
    server.route(NotifyHistoryController::kRecordsPath, [&](const FakeHttpRequest &) {
        return FakeHttpReply::json(ok({{"records", pages.isEmpty() ? QJsonArray() : pages.takeFirst()}}));
    });
    struct Case
    {
        const char *name;
        QList<int> pageSizes;
        int loadMores;
        QStringList pageNos;
        int shown;
    };
    // A page of 20 is full, so another may follow; a shorter one ends the list. With 20 then 0,
    // the first load asks for page 0 and the first load-more for page 1; the empty answer sets the
    // end flag and the other two load-mores send nothing. With 20, 20 and 5 the list grows to 45.
    const QList<Case> cases = {
        {"20 then 0", {20, 0}, 3, {"0", "1"}, 20},
        {"20, 20, 5", {20, 20, 5}, 3, {"0", "1", "2"}, 45},
        {"7", {7}, 2, {"0"}, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        pages.clear();
        int id = 1;
        for (int size : c.pageSizes) {
            pages.append(records(size, id));
            id += size;
        }
        auto history = pagekit::Container::instance().put<NotifyHistoryController>(
            std::make_unique<NotifyHistoryController>());
        // Attached before the frame that lets the first load run, so its end signal is not missed.
        QSignalSpy done(history->loads(), &app::ListLoads::ended);
        frame();
        ASSERT_TRUE(done.wait(kWaitMs));
        for (int i = 0; i < c.loadMores; ++i) {
            // The end signal must also come when a load-more sends no request because the list is
            // complete; otherwise this wait would time out.
            const qsizetype before = done.size();
            history->getData(false);
            ASSERT_TRUE(QTest::qWaitFor([&] { return done.size() > before; }, kWaitMs));
        }
        QStringList sent;
        for (const FakeHttpRequest &r : requestsTo(NotifyHistoryController::kRecordsPath)) {
            sent.append(queryValue(r, "pageNo"));
            EXPECT_EQ(queryValue(r, "pageSize"), "20");
        }
        EXPECT_EQ(sent, c.pageNos);
        EXPECT_EQ(history->records().size(), c.shown);
        EXPECT_TRUE(history->noMore());

        // A pull-down starts again at page 0, clears the end flag and replaces the list.
        pages = {records(3, 100)};
        history->getData(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return history->records().size() == 3; }, kWaitMs));
        EXPECT_EQ(queryValue(requestsTo(NotifyHistoryController::kRecordsPath).last(), "pageNo"), "0");
        EXPECT_EQ(history->records().first().id, 100);
        // Removing the controller makes the next case start with a new one, at page 0 and without
        // the end flag.
        pagekit::Container::instance().remove<NotifyHistoryController>();
    }
}

TEST_F(NotifyPagesTest, HistoryPullDuringALoadMoreNeverAppendsTheOlderPage)
{
    int calls = 0;
    server.route(NotifyHistoryController::kRecordsPath, [&](const FakeHttpRequest &r) {
        ++calls;
        const bool first = queryValue(r, "pageNo") == "0";
        // Page 1 answers late; the pull-down's page 0 answers at once.
        FakeHttpReply reply = FakeHttpReply::json(
            ok({{"records", first ? records(20, calls * 100) : records(20, 9000)}}));
        return first ? reply : reply.delayed(std::chrono::milliseconds(400));
    });
    auto history = pagekit::Container::instance().put<NotifyHistoryController>(
        std::make_unique<NotifyHistoryController>());
    frame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return history->records().size() == 20; }, kWaitMs));
    history->getData(false);
    // The pause lets the load-more go out before the pull-down overtakes it.
    QTest::qWait(50);
    history->getData(true);
    // Twice the 400 ms delay, so the late page has arrived by the time the list is checked.
    QTest::qWait(800);
    EXPECT_EQ(history->records().size(), 20);
    for (const app::NotifyRecord &record : history->records())
        EXPECT_LT(*record.id, 9000);
    // After page 0 has been taken once the counter stands at 1; the overtaken page must not move
    // it on.
    EXPECT_EQ(history->pageNo(), 1);
}

TEST_F(NotifyPagesTest, HistoryCardsShowStatusTextsAndTimes)
{
    QJsonArray list;
    const QList<std::pair<QJsonValue, QString>> statuses = {
        {0, "短信暂未发送"},    {1, "短信已通知"},          {2, "短信发送失败"},  {10, "电话暂未拨打"},
        {11, "电话已通知"},     {12, "电话未接通"},         {13, "电话拨打失败"}, {3, ""},
        {QJsonValue::Null, ""}, {QJsonValue::Undefined, ""}};
    for (const auto &[status, text] : statuses) {
        QJsonObject r{{"id", list.size()}, {"phone", "13912345678"}, {"msg", "m"}, {"createTime", 1765872000}};
        // An undefined status stands for a record without the key, which is tested apart from an
        // explicit null; both must give an empty text.
        if (!status.isUndefined())
            r.insert("notifyStatus", status);
        list.append(r);
    }
    // This last record has nothing but an id, to show what a card displays when phone and time are
    // absent.
    list.append(QJsonObject{{"id", 99}});
    answer(NotifyHistoryController::kRecordsPath, FakeHttpReply::json(ok({{"records", list}})));
    auto history = pagekit::Container::instance().put<NotifyHistoryController>(
        std::make_unique<NotifyHistoryController>());
    frame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return history->records().size() == list.size(); }, kWaitMs));
    const auto card = [&](qsizetype row) { return app::NotifyRecordListModel::card(history->records().at(row)); };
    for (int i = 0; i < statuses.size(); ++i)
        EXPECT_EQ(card(i).value("status").toString(), statuses.at(i).second) << i;
    // 2025-12-16 08:00:00 UTC, shown in the test zone (Asia/Shanghai); no time: the epoch.
    EXPECT_EQ(card(0).value("time").toString(), "2025-12-16 16:00:00");
    EXPECT_EQ(card(history->records().size() - 1).value("time").toString(), "1970-01-01 08:00:00");
    EXPECT_EQ(card(history->records().size() - 1).value("phone").toString(), "");
    // The row model behind the page must stay in step with the record list.
    EXPECT_EQ(history->cards()->rowCount(), history->records().size());
}
