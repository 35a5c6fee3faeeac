// Manual code entry against a fake API server: the number pad's rules and what goes out.
#include "scan_orders_fixture.h"

#include "modules/code_scan/controllers/code_scan_controller.h"
#include "modules/common/scan_order_paths.h"
#include "modules/code_take/controllers/code_take_controller.h"
#include "widgets/confirm_dialog.h"

using app::CodeScanController;
using app::CodeTakeController;
using pagekit::Navigator;

namespace {

const QString kTakePath = app::ScanOrderPaths::kTakeOrderPath;
const QString kPackagePath = app::ScanOrderPaths::kPackageOrderPath;

// Keys go straight to keyboardClick() without the page's buttons. Picking up is refused by
// default, so a sixth digit opens no dialog and the pad stays usable for the keys that follow;
// dispatching succeeds and returns a title.
class CodeTakeTest : public scanorderstest::ScanOrdersFixture
{
protected:
    void SetUp() override
    {
        ScanOrdersFixture::SetUp();
        answer(kTakePath, envelope(4004, {}, QStringLiteral("没有单号为 X 的订单")));
        answer(kPackagePath, envelope(0, {{"title", "#127 集单"}}));
    }

    // Lets each key settle before the next, so a seventh press acts on the state left by the
    // finished request of the sixth.
    void press(CodeTakeController *take, const QList<int> &keys)
    {
        for (int key : keys) {
            const qsizetype before = server.requestCount();
            take->keyboardClick(key);
            QTest::qWait(10);
            // Keys that send nothing pass after the short wait; only one that started a request
            // waits for the loading indicator to go.
            if (server.requestCount() > before || app::CommonUtil::isLoadingShowing()) {
                EXPECT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
            }
        }
    }
};

} // namespace

TEST_F(CodeTakeTest, NumberPadTable)
{
    // The delete key goes through the same call as the digits, so one list can mix both.
    const int del = CodeTakeController::kDeleteKey;
    struct Case
    {
        const char *name;
        QList<int> keys;
        // Serials in the order sent; `shown` holds the digits left on the pad after the last key.
        QStringList sent;
        QList<int> shown;
    };
    // Sending happens on a digit press that finds or makes six digits, never on a delete. With
    // 123456 entered, 7 is not added but the same six go out again. Deleting leaves 12345, and 9
    // then sends 123459. Two deletes leave 1234 and send nothing. Serials are text, so 001234
    // keeps its zeros.
    const QList<Case> cases = {
        {"delete on nothing", {del, del}, {}, {}},
        {"five digits send nothing", {1, 2, 3, 4, 5}, {}, {1, 2, 3, 4, 5}},
        {"the sixth digit sends", {1, 2, 3, 4, 5, 6}, {"123456"}, {1, 2, 3, 4, 5, 6}},
        {"a seventh press sends the same six again", {1, 2, 3, 4, 5, 6, 7}, {"123456", "123456"}, {1, 2, 3, 4, 5, 6}},
        {"a leading zero stays", {0, 0, 1, 2, 3, 4}, {"001234"}, {0, 0, 1, 2, 3, 4}},
        {"delete then a digit sends the new six", {1, 2, 3, 4, 5, 6, del, 9}, {"123456", "123459"}, {1, 2, 3, 4, 5, 9}},
        {"deleting below six sends nothing", {1, 2, 3, 4, 5, 6, del, del}, {"123456"}, {1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new stack gives each case a controller with an empty pad.
        Navigator::instance().offAll(pagekit::builder<app::HomeView>());
        frame();
        server.clearRequests();
        // Opened without "modeIndex": picking up.
        auto *take = open<CodeTakeController>(QStringLiteral("/code-take"));
        ASSERT_NE(take, nullptr);
        EXPECT_EQ(take->title(), QStringLiteral("手动输入/取货"));
        press(take, c.keys);
        EXPECT_EQ(fieldSentTo(kTakePath, QStringLiteral("serial")), c.sent);
        // Manual entry marks itself with isScan=false where the scan page sends true. The prefix
        // check works because formsTo() sorts the pairs, which puts isScan before serial.
        for (const QString &form : formsTo(kTakePath))
            EXPECT_TRUE(form.startsWith(QStringLiteral("isScan=false&"))) << form.toStdString();
        EXPECT_EQ(take->digits(), c.shown);
        // A refusal neither leaves the page nor clears the digits.
        EXPECT_EQ(routeOnTop(), QStringLiteral("/code-take"));
    }
}

TEST_F(CodeTakeTest, ResultDialogsOfBothModes)
{
    // Picking up: "继续扫码" keeps the digits; "返回" closes the dialog and the page.
    answer(kTakePath, envelope(0));
    // Opened underneath so that "返回" has the scan page, not the home page, to land on.
    open<CodeScanController>(QStringLiteral("/code-scan"));
    auto *take = open<CodeTakeController>(QStringLiteral("/code-take"), {{QStringLiteral("modeIndex"), 0}});
    ASSERT_NE(take, nullptr);
    press(take, {9, 8, 7, 6, 5, 4});
    auto *dialog = qobject_cast<app::ConfirmDialogView *>(Navigator::instance().topRoute()->view());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->state()->content(), QStringLiteral("取货成功"));
    dialog->state()->cancelTapped();
    EXPECT_EQ(routeOnTop(), QStringLiteral("/code-take"));
    EXPECT_EQ(take->digits(), (QList<int>{9, 8, 7, 6, 5, 4}));
    // Six digits are already there, so the 1 is not added and 987654 goes out a second time. That
    // is why the list below holds the same serial twice.
    press(take, {1});
    // Fetched again, since the first dialog was closed and this is a new one.
    dialog = qobject_cast<app::ConfirmDialogView *>(Navigator::instance().topRoute()->view());
    ASSERT_NE(dialog, nullptr);
    dialog->state()->confirmTapped();
    frame();
    EXPECT_EQ(routeOnTop(), QStringLiteral("/code-scan"));
    // The top route can also be a dialog or a sheet, so its kind shows that the dialog went as
    // well.
    EXPECT_EQ(Navigator::instance().topRoute()->kind(), pagekit::Route::Kind::Page);
    EXPECT_EQ(fieldSentTo(kTakePath, QStringLiteral("serial")), (QStringList{"987654", "987654"}));

    // Dispatching: "扫码成功" with the order's title, one button that closes the dialog.
    take = open<CodeTakeController>(QStringLiteral("/code-take"), {{QStringLiteral("modeIndex"), 1}});
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(take->title(), QStringLiteral("手动输入/派单"));
    press(take, {0, 0, 0, 1, 2, 7});
    // Dispatching sends no isScan field, and the leading zeros of 000127 survive.
    EXPECT_EQ(formsTo(kPackagePath), QStringList{QStringLiteral("serial=000127")});
    dialog = qobject_cast<app::ConfirmDialogView *>(Navigator::instance().topRoute()->view());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->state()->title(), QStringLiteral("扫码成功"));
    EXPECT_EQ(dialog->state()->content(), QStringLiteral("#127 集单"));
    // With no cancel button, confirm means carrying on here, whereas in picking up it leaves the
    // page.
    EXPECT_FALSE(dialog->state()->showCancel());
    EXPECT_EQ(dialog->state()->confirmBtnTitle(), QStringLiteral("确认并继续"));
    dialog->state()->confirmTapped();
    EXPECT_EQ(routeOnTop(), QStringLiteral("/code-take"));
    EXPECT_EQ(Navigator::instance().topRoute()->kind(), pagekit::Route::Kind::Page);
}
