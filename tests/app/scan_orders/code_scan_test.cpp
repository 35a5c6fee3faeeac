// The scan page's controller against a fake API server, with detections handed in directly and
// a clock of the test's own: the repeat window, the ready rule, QR codes, the two modes and the
// result dialog's ways out.
#include "scan_orders_fixture.h"

#include "modules/code_scan/controllers/code_scan_controller.h"
#include "modules/common/scan_order_paths.h"
#include "modules/code_take/controllers/code_take_controller.h"
#include "modules/statistics/controllers/statistics_controller.h"
#include "utils/jpush_util.h"
#include "widgets/common_sheets.h"
#include "widgets/confirm_dialog.h"

using namespace std::chrono_literals;
using app::CodeScanController;
using pagekit::Navigator;
using plugins::Barcode;

namespace {

// Each path is used both to register an answer and to filter the recorded requests, so an
// expectation always looks at the endpoint that was set up.
const QString kTake = app::ScanOrderPaths::kTakeOrderPath;
const QString kPackage = app::ScanOrderPaths::kPackageOrderPath;
const QString kInfo = CodeScanController::kShopInfoPath;

// The fields are format name, QR flag and text. This helper and qr() differ in both name and flag,
// so a test holds whichever of the two the controller reads.
Barcode code128(const QString &text)
{
    return {QStringLiteral("Code128"), false, text};
}

Barcode qr(const QString &text)
{
    return {QStringLiteral("QRCode"), true, text};
}

// Gives null when there is no route and also when the top view is of another type, so one call can
// check both that a dialog is open and that it has gone.
template <class V>
V *top()
{
    auto *route = Navigator::instance().topRoute();
    return route ? qobject_cast<V *>(route->view()) : nullptr;
}

// Drives the controller through onDetect() without camera frames. The server's request log shows
// what was sent, and `now` is the only time the controller's clock reports once openScan() has
// installed it.
class CodeScanTest : public scanorderstest::ScanOrdersFixture
{
protected:
    // The base comes first because it sets up the app and the stack the answers serve. These are
    // defaults: a test may call answer() again, and the new reply applies from the next request
    // on.
    void SetUp() override
    {
        ScanOrdersFixture::SetUp();
        answer(kInfo, envelope(0, {{"id", 101}, {"isPackagedEnable", true}}));
        answer(kTake, envelope(0));
        answer(kPackage, envelope(0, {{"title", "#127 望京花园 集单"}}));
    }

    /// Opens the scan page with the clock at `now` and waits for the shop settings.
    CodeScanController *openScan()
    {
        auto *scan = open<CodeScanController>(QStringLiteral("/code-scan"));
        // EXPECT with an explicit return, because gtest's ASSERT macros only compile in functions
        // returning void. Callers therefore assert on the returned pointer themselves.
        EXPECT_NE(scan, nullptr);
        if (!scan)
            return nullptr;
        // The lambda reads `now` at each call, so detect() moves the time by assigning the member,
        // without installing the clock again.
        scan->setClock([this] { return now; });
        // Waiting for the request first matters: before it is sent no loading indicator may be up,
        // and the next wait would pass too early. An older settings request in the log would
        // defeat this, so looping tests clear the log before opening the page.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !requestsTo(kInfo).isEmpty(); }, kWaitMs));
        EXPECT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
        return scan;
    }

    /// Detects `barcode` at `at` ms and waits until its handling settled.
    void detect(CodeScanController *scan, const Barcode &barcode, qint64 at)
    {
        // Must be set before onDetect(), which judges the repeat window by this clock.
        now = at;
        // The same toast twice in a row is one change of the toast layer: a separator between
        // steps lets the recorder see each.
        app::CommonUtil::showToast(QStringLiteral("-"));
        // Taken before the detection so that a higher count afterwards shows a request went out. A
        // dropped code raises neither the count nor the loading indicator and skips the long wait.
        const qsizetype before = server.requestCount();
        scan->onDetect(barcode);
        QTest::qWait(20);
        if (server.requestCount() > before || app::CommonUtil::isLoadingShowing()) {
            EXPECT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
        }
        // Gives the dialog or toast that follows the reply time to appear before the caller looks
        // at it.
        QTest::qWait(30);
    }

    /// The clock at the page's construction; detections are timed from it.
    static constexpr qint64 kBase = 100000;
    qint64 now = kBase;
};

} // namespace

TEST_F(CodeScanTest, DetectionTable)
{
    struct Step
    {
        Barcode barcode;
        // Milliseconds after kBase, so 2001 sets the clock to 102001.
        qint64 at;
    };
    struct Case
    {
        const char *name;
        FakeHttpReply takeReply;
        QList<Step> steps;
        QStringList sent; // serials that reached "/shop/manager/take_order"
        int qrToasts;
        bool dialogOpen;
    };
    // A non-zero code opens no result dialog. Scanning stays ready, and the repeat window alone
    // decides whether the next code is sent.
    const FakeHttpReply refused = envelope(4004, {}, QStringLiteral("没有单号为 X 的订单"));
    // A repeat needs more than 2000 ms since the last accepted detection: A1 at 2000 is dropped,
    // at 2001 it goes out. A dropped repeat does not restart the window, or 2001 would be only 1
    // ms after the last one. The QR case shows the same: Q toasts at 0, is quiet at 1500 and
    // toasts at 2500, giving two toasts, and A1 is sent 100 ms later because it is a different
    // code.
    const QList<Case> cases = {
        {"a failing code: ignored at 2000 ms, sent again at 2001 ms",
         refused,
         {{code128("A1"), 0}, {code128("A1"), 2000}, {code128("A1"), 2001}},
         {"A1", "A1"},
         0,
         false},
        {"another code while the result dialog is open is dropped",
         envelope(0),
         {{code128("A1"), 0}, {code128("B2"), 5000}},
         {"A1"},
         0,
         true},
        {"a different code after a failure goes out at once",
         refused,
         {{code128("A1"), 0}, {code128("B2"), 10}},
         {"A1", "B2"},
         0,
         false},
        {"a QR code toasts once within 2 s and is never sent",
         envelope(0),
         {{qr("Q"), 0}, {qr("Q"), 1500}, {qr("Q"), 2500}, {code128("A1"), 2600}},
         {"A1"},
         2,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answer(kTake, c.takeReply);
        // Replacing the stack removes the previous case's page and any dialog it left open, so
        // each case gets a controller that remembers no earlier code.
        Navigator::instance().offAll(pagekit::builder<app::HomeView>());
        frame();
        server.clearRequests();
        toasts.clear();
        auto *scan = openScan();
        ASSERT_NE(scan, nullptr);
        for (const Step &step : c.steps)
            detect(scan, step.barcode, kBase + step.at);
        // Compares the whole list in order, so a code that should have been dropped fails the case
        // just as a missing one does.
        EXPECT_EQ(fieldSentTo(kTake, QStringLiteral("serial")), c.sent);
        EXPECT_EQ(toasts.count(QStringLiteral("请扫描条形码")), c.qrToasts);
        EXPECT_EQ(top<app::ConfirmDialogView>() != nullptr, c.dialogOpen);
        // An open result dialog is what blocks scanning here; after a refusal the page is ready at
        // once.
        EXPECT_EQ(scan->scanReady(), !c.dialogOpen);
    }
}

// Each case opens the page with other settings, scans one code, dismisses the result and then
// follows the sheet to manual entry, so the mode is checked along the whole path.
TEST_F(CodeScanTest, ShopSettingsDecideTheModesAndTheRequests)
{
    struct Case
    {
        const char *name;
        QJsonObject info;
        int mode; // chosen before the scan (1 only when offered)
        bool packaged;
        QString path;
        QStringList form; // the body sent, sorted
        int manualMode;   // "modeIndex" handed to manual entry
    };
    // Only a JSON true turns on the second mode; the text "true" counts as off. Picking up sends
    // isScan and serial to the take path, while dispatching sends the serial alone to the package
    // path.
    const QList<Case> cases = {
        {"flag absent", {{"id", 101}}, 0, false, kTake, {"isScan=true&serial=WJ1"}, 0},
        {"flag false", {{"isPackagedEnable", false}}, 0, false, kTake, {"isScan=true&serial=WJ1"}, 0},
        {"flag as text", {{"isPackagedEnable", "true"}}, 0, false, kTake, {"isScan=true&serial=WJ1"}, 0},
        {"flag true, picking up", {{"isPackagedEnable", true}}, 0, true, kTake, {"isScan=true&serial=WJ1"}, 0},
        {"flag true, dispatching", {{"isPackagedEnable", true}}, 1, true, kPackage, {"serial=WJ1"}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answer(kInfo, envelope(0, c.info));
        Navigator::instance().offAll(pagekit::builder<app::HomeView>());
        frame();
        server.clearRequests();
        auto *scan = openScan();
        ASSERT_NE(scan, nullptr);
        // Asserted first because first() must not be called on an empty list.
        ASSERT_FALSE(requestsTo(kInfo).isEmpty());
        // The 101 is the logged-in user's shop from the fixture. It cannot come from the answer,
        // which in four of the five cases has no id.
        ASSERT_EQ(requestsTo(kInfo).first().query(),
                  (QList<QPair<QString, QString>>{{QStringLiteral("innerShopId"), QStringLiteral("101")}}));
        EXPECT_EQ(scan->packagedEnabled(), c.packaged);
        scan->setScanMode(c.mode);
        detect(scan, code128(QStringLiteral("WJ1")), kBase + 10);
        EXPECT_EQ(formsTo(c.path), c.form);
        // The endpoint of the other mode must have received nothing.
        EXPECT_EQ(formsTo(c.path == kTake ? kPackage : kTake), QStringList());
        auto *dialog = top<app::ConfirmDialogView>();
        ASSERT_NE(dialog, nullptr);
        // Picking up shows a fixed text, while dispatching shows the title that came back in the
        // reply's data.
        EXPECT_EQ(dialog->state()->title(), c.mode == 0 ? QStringLiteral("提示") : QStringLiteral("扫码成功"));
        EXPECT_EQ(dialog->state()->content(),
                  c.mode == 0 ? QStringLiteral("取货成功") : QStringLiteral("#127 望京花园 集单"));
        // "继续扫码" or "确认并继续": scanning goes on.
        c.mode == 0 ? dialog->state()->cancelTapped() : dialog->state()->confirmTapped();
        QTest::qWait(20);
        EXPECT_EQ(top<app::ConfirmDialogView>(), nullptr);
        EXPECT_TRUE(scan->scanReady());
        {
            // The three-dot sheet leads to manual entry in the current mode.
            scan->moreAction();
            auto *sheet = top<app::CommonSheetView>();
            ASSERT_NE(sheet, nullptr);
            // Entry 0 of the sheet is manual entry.
            sheet->state()->choose(0);
            frame();
            // A page pushed through a builder is named after its view, like "/HomeView"; one
            // opened by its path keeps that path.
            ASSERT_EQ(routeOnTop(), QStringLiteral("/CodeTakeView"));
            EXPECT_EQ(pagekit::Container::instance().find<app::CodeTakeController>()->modeIndex(), c.manualMode);
        }
    }
}

TEST_F(CodeScanTest, ContinueKeepsScanningAndReturnLandsOnAFreshHome)
{
    auto *scan = openScan();
    ASSERT_NE(scan, nullptr);
    detect(scan, code128(QStringLiteral("WJ1")), kBase + 10);
    auto *dialog = top<app::ConfirmDialogView>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->state()->cancelBtnTitle(), QStringLiteral("继续扫码"));
    EXPECT_EQ(dialog->state()->confirmBtnTitle(), QStringLiteral("返回"));
    EXPECT_FALSE(scan->scanReady());
    dialog->state()->cancelTapped();
    // Checked without waiting: cancelling makes the page ready before cancelTapped() returns.
    EXPECT_TRUE(scan->scanReady());
    EXPECT_EQ(top<app::ConfirmDialogView>(), nullptr);
    EXPECT_EQ(routeOnTop(), QStringLiteral("/code-scan"));

    // The next code, then "返回": the whole stack is one new home, and its statistics tab is the
    // one the push handling reaches.
    answer(app::StatisticsController::kPeriodHistoryPath, envelope(0));
    // Both statistics answers must be in place before "返回" is tapped, since the new home's
    // statistics tab starts its own requests.
    answer(app::StatisticsController::kRealTimeCountPath, envelope(0));
    // Only 10 ms after WJ1, but a different code, so the repeat window does not hold it back.
    detect(scan, code128(QStringLiteral("WJ2")), kBase + 20);
    top<app::ConfirmDialogView>()->state()->confirmTapped();
    frame();
    // Collects the whole stack, as a check of the top route alone would miss pages left
    // underneath.
    QStringList names;
    for (const pagekit::Route *route : Navigator::instance().routes())
        names.append(route->name());
    EXPECT_EQ(names, QStringList{QStringLiteral("/MainTabView")});
    EXPECT_TRUE(scan->isClosed());
    EXPECT_FALSE(scan->isScanLineRunning());
    auto statistics = pagekit::Container::instance().find<app::StatisticsController>();
    ASSERT_NE(statistics, nullptr);
    EXPECT_FALSE(statistics->isClosed());
    ASSERT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
    QTest::qWait(100);
    // Counted only after the new home's own loading has settled; otherwise its first requests
    // would pass for the reaction to the push.
    const qsizetype before = server.requestCount();
    app::JpushUtil::onReceiveNotification({{QStringLiteral("title"), QStringLiteral("新订单")}});
    ASSERT_TRUE(server.waitForRequests(before + 1, 2s));
    // The log counts from zero, so index `before` is the first request made after the
    // notification.
    EXPECT_EQ(server.requests().at(before).path, app::StatisticsController::kPeriodHistoryPath);
}

TEST_F(CodeScanTest, NothingHappensAfterThePageClosed)
{
    // The delay keeps the reply outstanding long enough for back() to run before it arrives.
    answer(kTake, envelope(0).delayed(300ms));
    // The controller goes with its page (deleted later): watch it through a guarded pointer.
    QPointer<app::CodeScanController> scan = openScan();
    ASSERT_FALSE(scan.isNull());
    EXPECT_TRUE(scan->isScanLineRunning());
    QPointer<plugins::BarcodeScanner> scanner = scan->scannerController();
    ASSERT_FALSE(scanner.isNull());
    // Calls onDetect() directly, because detect() would wait for the reply and the page could no
    // longer close in the middle of the request.
    scan->onDetect(code128(QStringLiteral("WJ1")));
    ASSERT_TRUE(server.waitForRequests(2, 2s));
    scan->back(); // leaves while the request is under way
    ASSERT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
    QTest::qWait(100);
    EXPECT_EQ(top<app::ConfirmDialogView>(), nullptr);
    EXPECT_EQ(routeOnTop(), QStringLiteral("/HomeView"));
    // Either outcome is fine: the controller is already deleted, or it still exists with its
    // animation stopped.
    EXPECT_TRUE(scan.isNull() || !scan->isScanLineRunning());
    // A late detection, while the closed controller still lives, touches nothing.
    const qsizetype before = server.requestCount();
    // WJ9 differs from WJ1, so the repeat window cannot be the reason it is dropped.
    if (scan)
        scan->onDetect(code128(QStringLiteral("WJ9")));
    QTest::qWait(50);
    EXPECT_EQ(server.requestCount(), before);
    // The scanner must go along with the controller; a pointer that stays set means something
    // still keeps one of them alive.
    EXPECT_TRUE(QTest::qWaitFor([&] { return scanner.isNull() && scan.isNull(); }, kWaitMs));
}

TEST_F(CodeScanTest, ScanLineSweepsDownAndBackUp)
{
    auto *scan = openScan();
    ASSERT_NE(scan, nullptr);
    ASSERT_TRUE(scan->isScanLineRunning());
    qreal highest = 0;
    bool cameBack = false;
    QElapsedTimer timer;
    timer.start();
    // Runs in real time: `now` stands still here and does not drive the line. The 2600 ms leave
    // room for a sweep down and the way back, sampled about every 20 ms.
    while (timer.elapsed() < 2600) {
        QTest::qWait(20);
        highest = std::max(highest, scan->scanLinePosition());
        // Low positions count only after the line has been past 0.95, so the start of the first
        // sweep is not taken for a return.
        if (highest > 0.95 && scan->scanLinePosition() < 0.3)
            cameBack = true;
    }
    EXPECT_GT(highest, 0.95);
    EXPECT_TRUE(cameBack);
    EXPECT_TRUE(scan->isScanLineRunning());
}
