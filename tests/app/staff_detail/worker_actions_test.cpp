// The settings actions of the staff detail pages against a fake API server: what each page
// offers, the body each action sends, the record changed only with the value that was sent and
// only on status 0, the toasts and the page's result; refusals, lost replies and cancelled
// sheets and dialogs; two quick taps; replies that come after the page closed.
#include "staff_detail_fixture.h"

#include "modules/loader_detail/views/loader_detail_view.h"
#include "modules/rider_detail/views/rider_detail_view.h"
#include "support/notified_order.h"
#include "utils/common_util.h"

#include <functional>

using namespace staffdetail;
using app::RiderModel;
using app::RiderModelPtr;
using pagekit::Navigator;

namespace {

// Builds a new record on each call, so a change made by one round cannot leak into the next. Its
// numbers are the starting point for the bodies in actions(): 5 orders become 6 or 4, a transfer
// limit of 2 becomes 3 or 1, and false becomes true for part time. Change them together.
RiderModelPtr person()
{
    auto p = std::make_shared<RiderModel>();
    p->id = 7;
    p->name = QStringLiteral("张三");
    p->mobile = QStringLiteral("13900000007");
    p->maxOrderCount = 5;
    p->maxTransferCount = 2;
    p->transferCount = 1;
    p->isPartTime = false;
    return p;
}

/// One detail page: how to open it with a record, and the actions it offers.
struct Page
{
    const char *name;
    std::function<pagekit::Result(const RiderModelPtr &)> open;
    // Methods the controller must let Qt invoke by name; for any other action in the table the
    // invocation must fail.
    QStringList offers;
    // Looks the controller up at the moment of the call, so call it while the page is the top
    // route.
    std::function<QObject *()> controller;
};

// Gives null when there is no top route or when its view is not a V, so a page that failed to open
// shows up as a null controller.
template <class V>
std::function<QObject *()> shown()
{
    return [] {
        auto *route = Navigator::instance().topRoute();
        auto *view = route ? qobject_cast<V *>(route->view()) : nullptr;
        return view ? static_cast<QObject *>(view->controller()) : nullptr;
    };
}

// The record travels as a shared pointer inside the QVariant, which lets a test look at the very
// object it handed over. The lambda keeps only the pointer `key`, so pass a string literal.
template <class V>
std::function<pagekit::Result(const RiderModelPtr &)> opener(const char *key)
{
    return [key](const RiderModelPtr &p) {
        return Navigator::instance().to(pagekit::builder<V>(), {{QString::fromLatin1(key), QVariant::fromValue(p)}});
    };
}

// The order matters: later tests take the rider page with front() and the loader page with back().
QList<Page> pages()
{
    return {
        {"rider",
         opener<app::RiderDetailView>("rider"),
         {"addMaxTakeCount", "reduceMaxTakeCount", "addMaxTransferCount", "reduceTransferCount", "switchUserType",
          "showRoleDrop", "finishDispatch"},
         shown<app::RiderDetailView>()},
        {"loader", opener<app::LoaderDetailView>("loader"), {"showRoleDrop"}, shown<app::LoaderDetailView>()},
    };
}

/// What stands between the tap and the request.
enum class Ui { none, sheet, sheetThenDialog, dialog };

struct Action
{
    // Doubles as the name given to invokeMethod and the one looked up in Page::offers.
    const char *method;
    QString path;
    // Compared as a whole map, so an extra field in the body fails the test just as a missing one
    // does.
    QMap<QString, QString> form;
    Ui ui;
    // Zero-based, and read only when `ui` includes a sheet.
    int row; // sheet row chosen
    QString dialogTitle;
    QString dialogContent;
    std::function<bool(const RiderModel &)> applied; // the record as it must be after success
    QString toast;
    // True when success must complete the page's result with true; otherwise the result must still
    // be pending after success.
    bool closesWithTrue;
};

const QString kConfig = QStringLiteral("/shop/user/update_config");

QList<Action> actions()
{
    using M = QMap<QString, QString>;
    // Starting from person(), the transfer and part-time actions also send the unchanged
    // maxOrderCount of 5, while the two take-count actions send no transfer limit. Five entries
    // share kConfig, so only the form tells them apart. For showRoleDrop, row 2 is the third role
    // and goes out as userType 3.
    return {
        {"addMaxTakeCount",
         kConfig,
         M{{"userId", "7"}, {"maxOrderCount", "6"}},
         Ui::none,
         0,
         {},
         {},
         [](const RiderModel &p) { return p.maxOrderCount == 6; },
         {},
         false},
        {"reduceMaxTakeCount",
         kConfig,
         M{{"userId", "7"}, {"maxOrderCount", "4"}},
         Ui::none,
         0,
         {},
         {},
         [](const RiderModel &p) { return p.maxOrderCount == 4; },
         {},
         false},
        {"addMaxTransferCount",
         kConfig,
         M{{"userId", "7"}, {"maxOrderCount", "5"}, {"maxTransferCount", "3"}},
         Ui::none,
         0,
         {},
         {},
         [](const RiderModel &p) { return p.maxTransferCount == 3 && p.maxOrderCount == 5; },
         {},
         false},
        {"reduceTransferCount",
         kConfig,
         M{{"userId", "7"}, {"maxOrderCount", "5"}, {"maxTransferCount", "1"}},
         Ui::none,
         0,
         {},
         {},
         [](const RiderModel &p) { return p.maxTransferCount == 1; },
         {},
         false},
        {"switchUserType",
         kConfig,
         M{{"userId", "7"}, {"maxOrderCount", "5"}, {"isPartTime", "true"}},
         Ui::sheet,
         1,
         {},
         {},
         [](const RiderModel &p) { return p.isPartTime; },
         {},
         false},
        {"showRoleDrop", "/shop/user/switch_type", M{{"userId", "7"}, {"userType", "3"}}, Ui::sheetThenDialog, 2,
         "提示", "确认将张三身份转为管家么?", [](const RiderModel &) { return true; }, "转换成功", true},
        {"finishDispatch",
         "/shop/user/finish_dispatch",
         M{{"userId", "7"}},
         Ui::dialog,
         0,
         "提示",
         "确定停止给张三派单?",
         [](const RiderModel &p) { return p.waitingEndTime == 0; },
         {},
         false},
    };
}

// How a round ends; `cancelled` makes sense only for an action with a sheet or dialog.
enum class Outcome { accepted, refused, noReply, cancelled };

const char *nameOf(Outcome o)
{
    switch (o) {
    case Outcome::accepted:
        return "accepted";
    case Outcome::refused:
        return "refused";
    case Outcome::noReply:
        return "no reply";
    case Outcome::cancelled:
        return "cancelled";
    }
    return "";
}

class WorkerActionsTest : public StaffDetailFixture
{
protected:
    /// Opens `page` over a base page with a fresh record.
    pagekit::Result open(const Page &page, const RiderModelPtr &p)
    {
        // Puts a plain page underneath, so that closing the page under test still leaves a route
        // on the stack.
        Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
        return page.open(p);
    }

    /// Drives the sheet and dialog of `a`; false when the flow was cancelled on the way.
    bool drive(const Action &a, bool cancel)
    {
        if (a.ui == Ui::sheet || a.ui == Ui::sheetThenDialog) {
            // The part-time sheet has two rows and the role sheet three.
            EXPECT_EQ(sheetRows().size(), a.ui == Ui::sheet ? 2 : 3);
            if (cancel) {
                // For sheetThenDialog the cancel happens here, at the sheet, so the cancel branch
                // of the dialog below is reached only with Ui::dialog.
                top<app::CommonSheetView>()->state()->cancel();
                return false;
            }
            EXPECT_TRUE(chooseRow(a.row));
        }
        if (a.ui == Ui::dialog || a.ui == Ui::sheetThenDialog) {
            app::ConfirmDialogState *d = dialog();
            if (!d) {
                // ASSERT macros return void and cannot be used in a function returning bool, so
                // the failure is recorded by hand and the flow ends before the null pointer is
                // used.
                ADD_FAILURE() << "no dialog";
                return false;
            }
            EXPECT_EQ(d->title(), a.dialogTitle);
            EXPECT_EQ(d->content(), a.dialogContent);
            if (cancel) {
                d->cancelTapped();
                return false;
            }
            d->confirmTapped();
        }
        return true;
    }
};

} // namespace

TEST_F(WorkerActionsTest, EachPageOffersItsOwnActionsWithTheirBodiesAndResults)
{
    for (const Page &page : pages()) {
        for (const Action &a : actions()) {
            const bool offered = page.offers.contains(QString::fromLatin1(a.method));
            for (const Outcome outcome : {Outcome::accepted, Outcome::refused, Outcome::noReply, Outcome::cancelled}) {
                if (outcome == Outcome::cancelled && a.ui == Ui::none)
                    continue;
                SCOPED_TRACE(std::string(page.name) + " " + a.method + " " + nameOf(outcome));
                // The routes, requests, answers and toasts outlive a round, so they are emptied
                // before the next one; otherwise an old request or toast could satisfy a check
                // below.
                Navigator::instance().reset();
                server.clearRequests();
                answers.clear();
                toasts.clear();
                // A cancelled round also gets the reset answer, but it must never be used, since
                // no request may go out.
                answer(a.path, outcome == Outcome::accepted  ? ok()
                               : outcome == Outcome::refused ? refused()
                                                             : FakeHttpReply::withAction(FakeHttpReply::Action::reset));
                RiderModelPtr p = person();
                // A non-zero end time makes the zero expected after finishDispatch a real change.
                p->waitingEndTime = kNow + 600;
                // A copy by value, because `p` itself is what the page may change.
                const RiderModel before = *p;
                pagekit::Result result = open(page, p);
                QObject *c = page.controller();
                ASSERT_NE(c, nullptr);
                // Returns false when the controller has no invokable method of that name, which is
                // how an action that is not offered is recognised.
                const bool invoked = QMetaObject::invokeMethod(c, a.method);
                EXPECT_EQ(invoked, offered);
                // Leaves the loop over outcomes, as the answer of the server cannot matter for an
                // action the page lacks.
                if (!invoked)
                    break;
                if (!drive(a, outcome == Outcome::cancelled)) {
                    // Gives a request sent by mistake time to arrive before its absence is
                    // checked.
                    QTest::qWait(50);
                    EXPECT_TRUE(requestsTo(a.path).isEmpty());
                    EXPECT_EQ(*p, before);
                    continue;
                }
                ASSERT_TRUE(waitForRequests(a.path, 1));
                EXPECT_EQ(formOf(a.path), a.form);
                EXPECT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
                // A little more time after the loading indicator is gone, longer for a lost reply,
                // so that a late change or close would be seen.
                QTest::qWait(outcome == Outcome::noReply ? 300 : 20);
                if (outcome == Outcome::accepted) {
                    EXPECT_TRUE(a.applied(*p));
                    if (!a.toast.isEmpty()) {
                        EXPECT_TRUE(toasts.contains(a.toast)) << toasts.join(",").toStdString();
                    }
                    EXPECT_EQ(result.isCompleted(), a.closesWithTrue);
                    if (a.closesWithTrue) {
                        EXPECT_EQ(result.value(), QVariant(true));
                    }
                } else {
                    EXPECT_EQ(*p, before);
                    EXPECT_FALSE(result.isCompleted());
                    // Actions without a success toast have an empty string here, and the second
                    // condition keeps that from counting.
                    EXPECT_FALSE(toasts.contains(a.toast) && !a.toast.isEmpty());
                }
            }
        }
    }
}

TEST_F(WorkerActionsTest, TwoQuickTapsEndAtTheValueLastSentNotOneBeyond)
{
    // The delay keeps the first reply away until both taps are made. The record is still 5 at the
    // second tap, so both bodies carry 6, and the final value must be 6; adding one per reply
    // would give 7.
    answer(kConfig, ok().delayed(150ms));
    RiderModelPtr p = person();
    open(pages().front(), p);
    QObject *c = pages().front().controller();
    QMetaObject::invokeMethod(c, "addMaxTakeCount");
    QMetaObject::invokeMethod(c, "addMaxTakeCount");
    ASSERT_TRUE(waitForRequests(kConfig, 2));
    EXPECT_EQ(formOf(kConfig, 0).value("maxOrderCount"), "6");
    EXPECT_EQ(formOf(kConfig, 1).value("maxOrderCount"), "6");
    // Longer than the 150 ms delay, so both replies have been handled.
    QTest::qWait(400);
    EXPECT_EQ(p->maxOrderCount, 6);
}

TEST_F(WorkerActionsTest, RepliesAfterThePageClosedChangeNothingAndCloseNothing)
{
    struct Case
    {
        const char *method;
        QString path;
        Ui ui;
        int row;
    };
    const Case cases[] = {
        {"addMaxTakeCount", kConfig, Ui::none, 0},
        {"finishDispatch", "/shop/user/finish_dispatch", Ui::dialog, 0},
        {"showRoleDrop", "/shop/user/switch_type", Ui::sheetThenDialog, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.method);
        Navigator::instance().reset();
        server.clearRequests();
        // Leaves time to close the page before the reply comes.
        answer(k.path, ok().delayed(200ms));
        RiderModelPtr p = person();
        p->waitingEndTime = kNow + 600;
        const RiderModel before = *p;
        open(pages().front(), p);
        QObject *c = pages().front().controller();
        QMetaObject::invokeMethod(c, k.method);
        if (k.ui == Ui::sheetThenDialog) {
            ASSERT_TRUE(chooseRow(k.row));
        }
        if (k.ui != Ui::none)
            dialog()->confirmTapped();
        ASSERT_TRUE(waitForRequests(k.path, 1));
        Navigator::instance().back(); // the page closes with its request in flight
        // Taken after the page has closed, so a late reply that popped one more route would lower
        // the count.
        const qsizetype depth = Navigator::instance().routes().size();
        QTest::qWait(400);
        // The test still holds `p`, so the record outlives the page and a late write to it would
        // be seen.
        EXPECT_EQ(*p, before);
        EXPECT_EQ(Navigator::instance().routes().size(), depth);
    }
}

TEST_F(WorkerActionsTest, RoleSheetListsEveryRoleAndNamesTheChosenOne)
{
    // The dialog's word can differ from the sheet's label: row 1 reads 装货 in the sheet but 装货人员 in
    // the dialog. The userType sent is the row plus one.
    const struct
    {
        int row;
        const char *word;
        const char *userType;
    } cases[] = {{0, "骑手", "1"}, {1, "装货人员", "2"}, {2, "管家", "3"}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.word);
        Navigator::instance().reset();
        server.clearRequests();
        // Only the body matters here, and a refusal leaves the page open.
        answer("/shop/user/switch_type", refused());
        open(pages().back(), person());
        QMetaObject::invokeMethod(pages().back().controller(), "showRoleDrop");
        EXPECT_EQ(sheetRows(), (QStringList{"骑手", "装货", "管家"}));
        ASSERT_TRUE(chooseRow(k.row));
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->content(), QStringLiteral("确认将张三身份转为%1么?").arg(QString::fromUtf8(k.word)));
        dialog()->confirmTapped();
        ASSERT_TRUE(waitForRequests("/shop/user/switch_type", 1));
        EXPECT_EQ(formOf("/shop/user/switch_type").value("userType"), k.userType);
    }
}

TEST_F(WorkerActionsTest, ARoleSwitchClosesItsOwnPageNotADetailANotificationOpenedOverIt)
{
    const QString path = QStringLiteral("/shop/user/switch_type");
    for (const Page &page : pages()) {
        SCOPED_TRACE(page.name);
        Navigator::instance().reset();
        server.clearRequests();
        // Long enough for the order detail to open on top before the role switch is answered.
        answer(path, ok().delayed(600ms));
        answer(QStringLiteral("/order/detail"),
               FakeHttpReply::json(R"({"code":0,"data":{"id":900004,"serial":"WJ20261216004"}})"));
        pagekit::Result result = open(page, person());
        // A QPointer turns null if the route is deleted, so the check at the end never compares a
        // dangling address.
        QPointer<pagekit::Route> own = Navigator::instance().topRoute();
        ASSERT_TRUE(QMetaObject::invokeMethod(page.controller(), "showRoleDrop"));
        ASSERT_TRUE(chooseRow(2));
        ASSERT_NE(dialog(), nullptr);
        dialog()->confirmTapped();
        ASSERT_TRUE(waitForRequests(path, 1));

        const QPointer<pagekit::Route> detail = testsupport::openNotifiedOrder(QStringLiteral("900004"), kWaitMs);
        ASSERT_FALSE(detail.isNull());
        // Confirms that the detail opened while the switch was still waiting; without that order
        // the test would prove nothing.
        EXPECT_FALSE(result.isCompleted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.isCompleted(); }, kWaitMs));
        EXPECT_EQ(result.value(), QVariant(true));
        EXPECT_TRUE(toasts.contains(QStringLiteral("转换成功")));
        // The page must be removed from beneath the detail: three routes become two, and the
        // detail stays on top. Closing whatever is on top would take the detail away instead.
        EXPECT_EQ(Navigator::instance().topRoute(), detail.data());
        EXPECT_FALSE(Navigator::instance().routes().contains(own.data()));
        EXPECT_EQ(Navigator::instance().depth(), 2) << "the base page, then the detail";
    }
}
