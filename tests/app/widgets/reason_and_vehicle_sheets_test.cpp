// The re-dispatch reason sheet and the vehicle page's sheets: their state, what their buttons
// and tiles do on the navigator, and what their QML shows.
#include "support/start_fixture.h"
#include "widgets/dialog_util.h"
#include "widgets/reassign_reason_pick.h"
#include "widgets/vehicle_sheets.h"

#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "pagekit/route.h"
#include "toolkit/media_data.h"

#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QFileInfo>
#include <gtest/gtest.h>

using app::DialogUtil;
using app::ReassignReasonPickState;
using app::StartUpStatus;
using app::VehicleModel;
using app::VehicleObservable;
using app::VehicleStatus;
using pagekit::Navigator;

namespace {

// The fixture creates no window of its own. Tests reach the sheets through the navigator, then
// read the view's item tree and call the state's methods directly, as the buttons would.
class SheetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Navigator::instance().reset();
        pagekit::Container::instance().reset();
        // One empty page lies under the sheets, so depth 1 means that the sheet is gone and depth
        // 2 that it is open.
        Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
    }

    // The safe area is a global setting that changes sheet heights, so it goes back to zero for
    // the next test. The short wait at the end lets deferred deletions of the dropped views run.
    void TearDown() override
    {
        toolkit::MediaData::instance().setSafeArea(0, 0);
        Navigator::instance().reset();
        pagekit::Container::instance().reset();
        QTest::qWait(1);
    }

    // Null means either no route or a view of another class, so the null checks in the tests also
    // check which sheet was opened.
    template <class V>
    static V *top()
    {
        auto *route = Navigator::instance().topRoute();
        return route ? qobject_cast<V *>(route->view()) : nullptr;
    }

    // Accepts a null view and then searches from null, so the result has to be checked wherever a
    // missing item is possible.
    static QQuickItem *find(pagekit::View *view, const char *name)
    {
        return starttest::findItem(view ? view->item() : nullptr, QString::fromLatin1(name));
    }

    // The title is the one field that is filled, as it is what the tests look for in the reason
    // sheet's heading.
    static app::TaskModel task(const QString &title)
    {
        app::TaskModel order;
        order.title = title;
        return order;
    }

    // Sets the three fields that decide the start-up step. Passing std::nullopt leaves a field
    // unknown, which is not the same as false or 0.
    static VehicleModel vehicle(std::optional<bool> operateAble, std::optional<qint64> network,
                                std::optional<VehicleStatus> open)
    {
        VehicleModel model;
        model.operateAble = operateAble;
        model.networkStatus = network;
        model.openStatus = open;
        return model;
    }
};

// A copy of what one confirmation passed on, so it can be compared after the callback has
// returned.
struct Chosen
{
    qint64 value;
    QString name;
    QString text;
};

} // namespace

TEST_F(SheetsTest, ReasonSheetOffersEightReasonsAndConfirmsOnlyOnceOneIsChosen)
{
    QList<Chosen> calls;
    DialogUtil::showReassign(
        [&](const app::AbnormalType &reason, const QString &text) {
            calls.append({reason.value, reason.name, text});
        },
        task("牛奶 2 箱"), "张三");
    ASSERT_TRUE(Navigator::instance().isBottomSheetOpen());
    EXPECT_TRUE(Navigator::instance().topRoute()->scrollControlled());
    auto *view = top<app::ReassignReasonPickView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->item(), nullptr);
    auto *state = view->state();
    // This sheet has a fixed height, unlike the pickers that take a share of the screen.
    EXPECT_EQ(view->item()->implicitHeight(), 500);

    // Fresh: nothing chosen, every radio unticked, confirm grey and inert.
    const auto radios = [&] {
        // Reads the image that each of the eight radios shows at the moment of the call. The cell
        // is looked up first because the name "radio" is repeated in each of them. Comparing bare
        // file names keeps the folder out of the test.
        QStringList sources;
        for (int i = 0; i < 8; ++i) {
            QQuickItem *cell = starttest::findItem(view->item(), QStringLiteral("reason%1").arg(i));
            sources.append(QFileInfo(starttest::findItem(cell, "radio")->property("source").toUrl().path()).fileName());
        }
        return sources;
    };
    // -1 means that nothing is chosen. It cannot be 0, because 0 is the value of the first reason.
    EXPECT_EQ(state->selectedValue(), -1);
    EXPECT_EQ(state->selectedReason().name, "");
    EXPECT_EQ(radios(), QStringList(8, "uncheck.png"));
    EXPECT_EQ(find(view, "confirmButton")->property("color").value<QColor>(), QColor::fromRgba(0xFF9E9E9E));
    // Called on the state, not through the grey button, so the refusal is shown to be in the state
    // itself.
    state->confirm();
    EXPECT_TRUE(calls.isEmpty());

    // The reasons in order, numbered from 0.
    EXPECT_EQ(state->reasonNames(), QStringList({"骑手主动要单", "顺路单没派", "派单不顺路", "系统派单少", "可车送",
                                                 "车坏了", "未打包完成", "其他原因"}));

    // Choose one, then another: only the last is ticked; choosing it again keeps it.
    state->choose(2);
    // Choosing replaces the earlier choice, and choosing the same reason again does not untick it.
    // Once a reason is chosen there is no way back to none by tapping.
    state->choose(7);
    state->choose(7);
    QStringList expected(8, "uncheck.png");
    expected[7] = "checked.png";
    EXPECT_EQ(radios(), expected);
    EXPECT_EQ(find(view, "confirmButton")->property("color").value<QColor>(), QColor::fromRgba(0xFF0855F2));

    // Untouched field: "". Confirm twice: two calls with the same values, the sheet stays.
    state->confirm();
    // Confirm neither closes the sheet nor blocks a second press. A caller that wants the sheet
    // gone or wants a single request has to see to that in its callback.
    state->confirm();
    ASSERT_EQ(calls.size(), 2);
    for (const Chosen &call : calls) {
        EXPECT_EQ(call.value, 7);
        EXPECT_EQ(call.name, "其他原因");
        EXPECT_EQ(call.text, "");
    }
    EXPECT_TRUE(Navigator::instance().isBottomSheetOpen());

    // Spaces only pass ""; a text is passed trimmed; value 0 for the first reason.
    state->onInputChange("   ");
    // Value 0 must count as a choice, so a test for "something chosen" has to compare with -1 and
    // not with zero.
    state->choose(0);
    state->confirm();
    state->onInputChange("  顾客改约  ");
    // The trimming happens on the way out: "  顾客改约  " reaches the callback as "顾客改约". The earlier
    // input of three spaces trims to an empty text and does not stop the confirmation.
    state->confirm();
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[2].value, 0);
    EXPECT_EQ(calls[2].name, "骑手主动要单");
    EXPECT_EQ(calls[2].text, "");
    EXPECT_EQ(calls[3].text, "顾客改约");

    // "取消" closes without a call.
    state->cancel();
    EXPECT_EQ(Navigator::instance().depth(), 1);
    EXPECT_EQ(calls.size(), 4);
}

// The limit is counted in what a reader sees as one character, not in QChar units. Cutting by
// units could leave half an emoji or a letter without its accent.
TEST_F(SheetsTest, ReasonTextIsCutAtFiftyCharactersAsAPersonCountsThem)
{
    const QString han(QChar(0x4E2D));                               // 中
    const QString family = QString::fromUtf8("👨‍👩‍👧"); // one character of eight UTF-16 units
    const QString flag = QString::fromUtf8("🇨🇳");                   // two regional indicators, one character
    const QString accented = QStringLiteral("e\u0301");             // e + combining acute
    // `composing` tells whether an input method still has uncommitted text, in which case the
    // typed text must come back unchanged.
    struct Case
    {
        const char *name;
        QString typed;
        bool composing;
        QString shown;
    };
    // With 49 Chinese characters and the family the string has 49 + 8 = 57 units but 50
    // characters, so it stays. With two flags after the 49 it has 51 characters, so the second
    // flag goes as a whole. The accented letter takes two units, so 50 of them are 100 units long.
    const Case cases[] = {
        {"50 Chinese characters stay", han.repeated(50), false, han.repeated(50)},
        {"a 51st is not taken", han.repeated(51), false, han.repeated(50)},
        {"a paste of 60 is cut to 50", QStringLiteral("x").repeated(60), false, QStringLiteral("x").repeated(50)},
        {"an emoji sequence as the 50th stays whole", han.repeated(49) + family, false, han.repeated(49) + family},
        {"an emoji sequence past the limit goes whole", han.repeated(50) + family, false, han.repeated(50)},
        {"a flag past the limit is not split", han.repeated(49) + flag + flag, false, han.repeated(49) + flag},
        {"combining marks stay with their letter", accented.repeated(51), false, accented.repeated(50)},
        {"composition in progress is not cut", han.repeated(52), true, han.repeated(52)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cut is a static function of the text and the composing flag, so it can be tried
        // without opening a sheet.
        const QString shown = ReassignReasonPickState::fieldText(c.typed, c.composing);
        EXPECT_EQ(shown, c.shown);
        // During composition the limit may be exceeded, as in the last case with 52 characters, so
        // the upper bound is checked for the other cases.
        if (!c.composing) {
            EXPECT_LE(ReassignReasonPickState::characterCount(shown), 50);
        }
    }
    EXPECT_EQ(ReassignReasonPickState::characterCount(han.repeated(49) + family), 50);
    EXPECT_EQ(ReassignReasonPickState::characterCount(QString()), 0);
}

TEST_F(SheetsTest, ReasonFieldKeepsTheLimitAndTheCounterAndWaitsForTheInputMethod)
{
    QString passed;
    DialogUtil::showReassign([&](const app::AbnormalType &, const QString &text) { passed = text; }, task("t"), "n");
    auto *view = top<app::ReassignReasonPickView>();
    QQuickItem *field = find(view, "reasonField");
    QQuickItem *counter = find(view, "counter");
    ASSERT_TRUE(field && counter);
    // The counter counts the same characters as the limit does and starts at zero.
    EXPECT_EQ(counter->property("text").toString(), "0/50");

    const QString han(QChar(0x4E2D));
    // Setting the property changes the text in one step, as a paste does. The next line reads the
    // field without waiting, so the cut must happen while the change is being handled.
    field->setProperty("text", han.repeated(60)); // a paste
    EXPECT_EQ(field->property("text").toString(), han.repeated(50));
    EXPECT_EQ(counter->property("text").toString(), "50/50");

    // An input method composing at the limit: the field is left alone until the text is
    // committed, then the commit is cut.
    field->setProperty("text", han.repeated(48));
    // The cursor is put at the end so that the committed characters are added after the 48 already
    // there.
    field->setProperty("cursorPosition", 48);
    QInputMethodEvent preedit(QStringLiteral("zhongwen"), {});
    // sendEvent delivers at once, so the field's state can be checked on the next line without
    // running the event loop.
    QCoreApplication::sendEvent(field, &preedit);
    EXPECT_TRUE(field->property("inputMethodComposing").toBool());
    // The eight letters being composed are not part of `text`, so the field still holds 48
    // characters. Rewriting the text at this point would disturb the composition.
    EXPECT_EQ(field->property("text").toString(), han.repeated(48));
    QInputMethodEvent commit;
    // The commit would make 48 + 4 = 52 characters. As it also ends the composition, the limit
    // applies again and the last two are dropped.
    commit.setCommitString(han.repeated(4));
    QCoreApplication::sendEvent(field, &commit);
    EXPECT_FALSE(field->property("inputMethodComposing").toBool());
    EXPECT_EQ(field->property("text").toString(), han.repeated(50));

    // A reason has to be chosen first or confirm would do nothing and `passed` would stay empty.
    // What arrives is the text after the cut, not what was typed.
    view->state()->choose(1);
    view->state()->confirm();
    EXPECT_EQ(passed, han.repeated(50));
}

// The heading is rich text that sets the task title and the name in bold. Both come from outside,
// so their special characters must be escaped before they are put between the tags.
TEST_F(SheetsTest, ReasonHeadingShowsServerTextAsCharactersNotMarkup)
{
    DialogUtil::showReassign([](const app::AbnormalType &, const QString &) {}, task("<b>急</b> & 快"), "李<i>四");
    auto *view = top<app::ReassignReasonPickView>();
    const QString heading = view->state()->heading();
    // The outer tags belong to the heading and the inner ones to the title: "<b>急</b> & 快" has its
    // angle brackets and its ampersand escaped, so they are shown and do not act as markup.
    EXPECT_TRUE(heading.contains("<b>&lt;b&gt;急&lt;/b&gt; &amp; 快</b>")) << heading.toStdString();
    EXPECT_TRUE(heading.contains("<b>李&lt;i&gt;四 </b>")) << heading.toStdString();
    // As the heading's text element lays it out: the characters themselves.
    QQuickItem *text = find(view, "heading");
    ASSERT_NE(text, nullptr);
    // A QTextDocument parses the heading as HTML and gives back the visible characters. This
    // catches both too little escaping, where the inner tags would vanish, and escaping done
    // twice, where "&lt;" would stay readable.
    QTextDocument document;
    document.setHtml(heading);
    EXPECT_EQ(document.toPlainText(), "确认要将 <b>急</b> & 快 改派给 李<i>四 ? ");
}

TEST_F(SheetsTest, StartUpStepsFollowTheVehicleFields)
{
    // In the step labels dark marks a step that is done, blue the one in progress and grey one
    // still to come. The connectors use blue and grey.
    constexpr QRgb grey = 0xff98989a, blue = 0xff0855f2, dark = 0xff333333;
    // One vehicle and all that the progress sheet derives from it. The arrays run over three steps
    // and the two connectors between them.
    struct Case
    {
        std::optional<bool> operateAble;
        std::optional<qint64> network;
        std::optional<VehicleStatus> open;
        StartUpStatus status;
        const char *name;
        QRgb labels[3];
        const char *images[3];
        QRgb connectors[2];
    };
    // The fields are weighed in a fixed order. `operateAble` true means completed even with
    // network 0 and a vehicle that is shut down. Otherwise network 1 means Initializing. After
    // that the open status decides: Startup gives connecting, Shutdown and StartupInProgress give
    // starting, and ShutdownInProgress or none gives power_off.
    const Case cases[] = {
        {true,
         0,
         VehicleStatus::Shutdown,
         StartUpStatus::completed,
         "StartUpStatus.completed",
         {dark, dark, dark},
         {"started.png", "network_connected.png", "Initializion_completed.png"},
         {blue, blue}},
        {false,
         1,
         VehicleStatus::StartupInProgress,
         StartUpStatus::Initializing,
         "StartUpStatus.Initializing",
         {dark, dark, blue},
         {"started.png", "network_connected.png", "Initializing.gif"},
         {blue, grey}},
        {false,
         0,
         VehicleStatus::Startup,
         StartUpStatus::connecting,
         "StartUpStatus.connecting",
         {dark, blue, grey},
         {"started.png", "connecting.gif", "wait_initialization.png"},
         {blue, grey}},
        {false,
         0,
         VehicleStatus::Shutdown,
         StartUpStatus::starting,
         "StartUpStatus.starting",
         {blue, grey, grey},
         {"starting.gif", "wait_network_connnect.png", "wait_initialization.png"},
         {grey, grey}},
        {std::nullopt,
         std::nullopt,
         VehicleStatus::StartupInProgress,
         StartUpStatus::starting,
         "StartUpStatus.starting",
         {blue, grey, grey},
         {"starting.gif", "wait_network_connnect.png", "wait_initialization.png"},
         {grey, grey}},
        {false,
         0,
         VehicleStatus::ShutdownInProgress,
         StartUpStatus::power_off,
         "StartUpStatus.power_off",
         {grey, grey, grey},
         {"starting.gif", "wait_network_connnect.png", "wait_initialization.png"},
         {grey, grey}},
        {false,
         2,
         std::nullopt,
         StartUpStatus::power_off,
         "StartUpStatus.power_off",
         {grey, grey, grey},
         {"starting.gif", "wait_network_connnect.png", "wait_initialization.png"},
         {grey, grey}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const VehicleModel model = vehicle(c.operateAble, c.network, c.open);
        const StartUpStatus status = app::startUpStatusOf(model);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(app::startUpStatusName(status), c.name);
        // Step positions count from 1 while the arrays count from 0, hence the `p - 1`.
        for (int p = 1; p <= 3; ++p) {
            EXPECT_EQ(DialogUtil::getCurrentColorWithCurrentPosition(status, p), QColor::fromRgba(c.labels[p - 1]))
                << p;
            EXPECT_EQ(app::startUpStepImage(status, p), QStringLiteral("assets/images/") + c.images[p - 1]) << p;
            // The paths are used as resource names, so each must also exist in the compiled
            // resources. A name changed in the code or on disk alone fails here, odd spellings
            // included.
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/") + app::startUpStepImage(status, p))) << p;
        }
        EXPECT_EQ(app::startUpConnectorColor(status, 1), QColor::fromRgba(c.connectors[0]));
        // The second connector turns blue at completed alone; the first is blue from connecting
        // onwards.
        EXPECT_EQ(app::startUpConnectorColor(status, 2), QColor::fromRgba(c.connectors[1]));
    }
}

// One entry point serves two sheets: a waiting notice for Startup and ShutdownInProgress, and the
// progress steps for the other states, an unknown one included.
TEST_F(SheetsTest, PowerWaitingOpensTheSheetThatFitsThePowerState)
{
    struct Case
    {
        std::optional<VehicleStatus> open;
        bool waiting;
    };
    const Case cases[] = {
        {VehicleStatus::Startup, true},
        {VehicleStatus::ShutdownInProgress, true},
        {VehicleStatus::Shutdown, false},
        {VehicleStatus::StartupInProgress, false},
        {std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.open ? app::vehicleStatusText(*c.open).toStdString() : "none");
        // The sheet follows this object, which lives for one round of the loop. The sheet is
        // closed by back() below before the object goes.
        VehicleObservable source(vehicle(false, 0, c.open));
        DialogUtil::showPowerWaiting(&source);
        ASSERT_TRUE(Navigator::instance().isBottomSheetOpen());
        const pagekit::Route *route = Navigator::instance().topRoute();
        // A tap on the backdrop must not close either sheet, so the user leaves through the close
        // icon or the navigator goes back.
        EXPECT_FALSE(route->barrierDismissible());
        EXPECT_TRUE(route->scrollControlled());
        if (c.waiting) {
            auto *view = top<app::PowerWaitingView>();
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(find(view, "waitingText")->property("text").toString(), "车辆关机中，请等待");
        } else {
            auto *view = top<app::StartUpProgressView>();
            ASSERT_NE(view, nullptr);
            // Shutdown and StartupInProgress both show the first step as running. With no open
            // status nothing is running, so the state is power_off.
            EXPECT_EQ(view->state()->status(), c.open ? StartUpStatus::starting : StartUpStatus::power_off);
        }
        Navigator::instance().back();
        EXPECT_EQ(Navigator::instance().depth(), 1);
    }
}

// The sheet does not own the vehicle it watches. It has to take up each replacement while the
// source lives and go on working with the last one after the source is destroyed.
TEST_F(SheetsTest, ProgressSheetFollowsReplacementsUntilItsSourceGoes)
{
    // Held by pointer so that the test can destroy it while the sheet is still open.
    auto source = std::make_unique<VehicleObservable>(vehicle(false, 0, VehicleStatus::Shutdown));
    DialogUtil::showPowerWaiting(source.get());
    auto *view = top<app::StartUpProgressView>();
    ASSERT_NE(view, nullptr);
    auto *state = view->state();
    QQuickItem *label1 = find(view, "step1") ? starttest::findItem(find(view, "step1"), "label") : nullptr;
    ASSERT_NE(label1, nullptr);
    EXPECT_EQ(label1->property("color").value<QColor>(), QColor::fromRgba(0xff0855f2));

    // Each entry changes one field from the one before, taking the vehicle from connecting through
    // Initializing to completed while its open status stays Startup.
    const struct
    {
        VehicleModel model;
        StartUpStatus status;
    } steps[] = {
        {vehicle(false, 0, VehicleStatus::Startup), StartUpStatus::connecting},
        {vehicle(false, 1, VehicleStatus::Startup), StartUpStatus::Initializing},
        {vehicle(true, 1, VehicleStatus::Startup), StartUpStatus::completed},
    };
    for (const auto &step : steps) {
        // The state is read right after the replacement, without the event loop running, so the
        // change has to arrive by a direct call.
        source->setVehicle(step.model);
        EXPECT_EQ(state->status(), step.status);
    }
    // The same label item is read again: it was blue while step 1 was running and is dark now. The
    // open sheet was updated in place and not built anew.
    EXPECT_EQ(label1->property("color").value<QColor>(), QColor::fromRgba(0xff333333));
    QQuickItem *connector2 = find(view, "connector2");
    EXPECT_EQ(connector2->property("color").value<QColor>(), QColor::fromRgba(0xff0855f2));

    source.reset(); // the vehicle page went away
    EXPECT_FALSE(state->isFollowing());
    // Losing the source is not a change of status. The sheet keeps showing the last known step
    // instead of falling back to power_off.
    EXPECT_EQ(state->status(), StartUpStatus::completed);
    // Closing must work without a source too, or a sheet that outlives its page could not be left.
    state->close();
    EXPECT_EQ(Navigator::instance().depth(), 1);
}

TEST_F(SheetsTest, CloseIconActsOnlyWhileASheetIsOnTop)
{
    // The first vehicle opens the waiting notice and the second the progress sheet, so the loop
    // checks the close rule for both.
    VehicleObservable on(vehicle(true, 1, VehicleStatus::Startup));
    VehicleObservable off(vehicle(false, 0, VehicleStatus::Shutdown));
    for (VehicleObservable *source : {&on, &off}) {
        DialogUtil::showPowerWaiting(source);
        // The two views are different classes, but both hand their state to QML as the initial
        // property "sheet". Reading it there as the common base type lets one loop handle both.
        auto *state = qobject_cast<app::PowerSheetState *>(
            Navigator::instance().topRoute()->view()->initialProperties().value("sheet").value<QObject *>());
        ASSERT_NE(state, nullptr);
        DialogUtil::showDialog({.title = "提示"});
        state->close(); // a dialog is on top: nothing happens
        // The three levels are the page, the sheet and the dialog. If close simply went back one
        // level it would remove the dialog, which is not its own.
        EXPECT_EQ(Navigator::instance().depth(), 3);
        EXPECT_TRUE(Navigator::instance().isDialogOpen());
        Navigator::instance().back();
        // With the dialog gone the sheet is on top again, and the same call now closes it.
        state->close();
        EXPECT_EQ(Navigator::instance().depth(), 1);
    }
}

// The caller gets the tile's index and whether the press was long, after the sheet has been
// removed. It can therefore open another sheet from the callback without this one in the way.
TEST_F(SheetsTest, ControlSheetClosesThenCallsBackForEveryTile)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("Tile.qml"));
    QFile qml(file);
    ASSERT_TRUE(qml.open(QIODevice::WriteOnly));
    // The label is a required property, so the tile can be created only if the sheet passes on the
    // properties given with its URL.
    qml.write("import QtQuick\nText { required property string label; text: label }\n");
    // Closing writes the buffered text to disk. Without it the QML engine could read an empty
    // file.
    qml.close();
    const QList<app::DialogWidget> tiles = {{QUrl::fromLocalFile(file), {{"label", "5G遥控"}}},
                                            {QUrl::fromLocalFile(file), {{"label", "蓝牙"}}}};

    struct Call
    {
        int index;
        bool longPress;
        bool sheetOpen;
        // Needed to compare whole lists of calls in one expectation.
        bool operator==(const Call &) const = default;
    };
    QList<Call> calls;
    const auto onTap = [&](int index, bool longPress) {
        // The sheet's state is recorded at the moment of the call. Checked after the tap it would
        // be closed in either order and would prove nothing.
        calls.append({index, longPress, Navigator::instance().isBottomSheetOpen()});
    };

    toolkit::MediaData::instance().setSize(QSizeF(375, 812));
    DialogUtil::showControlSheet(tiles, {true, false}, onTap);
    auto *view = top<app::ControlSheetView>();
    ASSERT_NE(view, nullptr);
    QQuickItem *tile1 = find(view, "tile1");
    ASSERT_NE(tile1, nullptr);
    EXPECT_EQ(find(view, "tile0")->property("color").value<QColor>(), QColor("white"));
    // The flags set the tile's background: white for true and grey for false. They do not switch
    // the tile off, as the tap on tile 1 shows.
    EXPECT_EQ(tile1->property("color").value<QColor>(), QColor::fromRgba(0xffe9ecf1));
    view->state()->tap(1); // the disabled-coloured tile reacts too
    DialogUtil::showControlSheet(tiles, {true, false}, onTap);
    top<app::ControlSheetView>()->state()->longPress(0);
    // The `false` at the end of both entries is the proof of the order: no sheet was open when the
    // callback ran.
    EXPECT_EQ(calls, QList<Call>({{1, false, false}, {0, true, false}}));
    EXPECT_EQ(Navigator::instance().depth(), 1);

    DialogUtil::showControlSheet(tiles, {true, true}, onTap);
    top<app::ControlSheetView>()->state()->cancel();
    DialogUtil::showControlSheet(tiles, {true, true}, onTap);
    Navigator::instance().topRoute()->dismiss(); // the backdrop
    // The two calls are those from the tap and the long press above; neither cancel nor the
    // backdrop added one.
    EXPECT_EQ(calls.size(), 2);
    EXPECT_EQ(Navigator::instance().depth(), 1);
}

TEST_F(SheetsTest, SheetsEndAboveTheBottomInset)
{
    // The values are the top and the bottom inset, so 34 is kept free at the lower edge.
    toolkit::MediaData::instance().setSafeArea(0, 34);
    VehicleObservable off(vehicle(false, 0, VehicleStatus::Shutdown));
    DialogUtil::showStartUpProgress(&off);
    // This sheet grows by the inset: 282 of content and 34 below it make 316.
    EXPECT_EQ(top<app::StartUpProgressView>()->item()->implicitHeight(), 282 + 34);
    Navigator::instance().back();

    DialogUtil::showReassign([](const app::AbnormalType &, const QString &) {}, task("t"), "n");
    auto *reason = top<app::ReassignReasonPickView>();
    QQuickItem *confirm = find(reason, "confirmButton");
    // Maps the lower edge of the button into the sheet's coordinates, so it is compared with the
    // sheet's height whatever items lie between them.
    const QPointF bottom = confirm->mapToItem(reason->item(), QPointF(0, confirm->height()));
    // Here the height stays at 500 and the content moves up instead: the button ends at 500 - 34 -
    // 20 = 446, with a margin of 20 above the inset.
    EXPECT_EQ(bottom.y(), 500 - 34 - 20);
    Navigator::instance().back();

    DialogUtil::showCommonSheet({"骑手"}, [](int) {});
    const qreal withInset = Navigator::instance().topRoute()->view()->item()->implicitHeight();
    // The inset changes while the sheet is open. Its height must follow at once and shrink by
    // exactly 34, so the inset is bound and not read a single time at opening.
    toolkit::MediaData::instance().setSafeArea(0, 0);
    EXPECT_EQ(Navigator::instance().topRoute()->view()->item()->implicitHeight(), withInset - 34);
}
