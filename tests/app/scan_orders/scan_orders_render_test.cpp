// The scan page and manual entry in a window as the app root shows them: rendered to PNG for
// review by eye (under $BOOTVANE_BIN_DIR/renders/scan_orders), receipts injected as camera frames
// through the real decoder, keys tapped on the pad.
#include "scan_orders_fixture.h"

#include "modules/code_scan/controllers/code_scan_controller.h"
#include "modules/common/scan_order_paths.h"
#include "modules/code_take/controllers/code_take_controller.h"
#include "receipt_images.h"
#include "scanner/client/barcode_scanner.h"
#include "support/page_scene_test.h"
#include "widgets/confirm_dialog.h"

#include <QBuffer>

using app::CodeScanController;
using app::CodeTakeController;
using pagekit::Navigator;

namespace {

// Encodes the picture in memory, because injected frames are handed over as image bytes. QBuffer
// writes straight into `bytes`, and it has to be opened for writing before save() can use it.
QByteArray receiptPng(receipts::Code code, const QString &text)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    receipts::receiptImage(code, text).save(&buffer, "PNG");
    return bytes;
}

// Puts the scan fixture's server, login and routes under a real window, so the tests can tap items
// and read their properties. What the controllers and the server's log then show proves the path
// from screen to request.
class ScanOrdersRenderTest : public apptest::ScenePageTest<scanorderstest::ScanOrdersFixture>
{
protected:
    // The scene opens last, on top of the home page and login that the fixture has prepared.
    void SetUp() override
    {
        ScanOrdersFixture::SetUp();
        answer(app::ScanOrderPaths::kTakeOrderPath, envelope(0));
        openScene();
    }

    // Looks the item up on the current page at each call and gives null when it is absent, which
    // the tests use to check that a tab is not offered.
    QQuickItem *find(const char *name) const { return starttest::findItem(page(), QString::fromLatin1(name)); }

    // `packaged` decides whether the second mode is offered. The answer is set before navigating
    // because the page asks for it on opening. The controller keeps its real clock here.
    CodeScanController *openScan(bool packaged)
    {
        answer(CodeScanController::kShopInfoPath, envelope(0, {{"isPackagedEnable", packaged}}));
        Navigator::instance().toNamed(QStringLiteral("/code-scan"));
        frame();
        auto *scan = pagekit::Container::instance().find<CodeScanController>().get();
        // Both conditions are needed: without the request check the wait could end before loading
        // has begun. The caller clears the log first, so that the previous round's request does
        // not count.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return requestsTo(CodeScanController::kShopInfoPath).size() > 0 && !app::CommonUtil::isLoadingShowing();
            },
            kWaitMs));
        // Lets the page rebuild its tabs from the settings before anyone looks for them.
        QTest::qWait(50);
        return scan;
    }
};

} // namespace

TEST_F(ScanOrdersRenderTest, ScanPageShowsItsModesAndPicksUpAnInjectedReceipt)
{
    // The round with one mode goes through the decoder, and the round with two modes goes through
    // the tabs.
    for (bool packaged : {false, true}) {
        SCOPED_TRACE(packaged ? "two modes" : "one mode");
        Navigator::instance().offAll(pagekit::builder<app::HomeView>());
        frame();
        server.clearRequests();
        auto *scan = openScan(packaged);
        ASSERT_NE(scan, nullptr);
        EXPECT_NE(find("modeTab0"), nullptr);
        // The second tab does not exist at all when the shop lacks the mode, rather than being
        // hidden.
        EXPECT_EQ(find("modeTab1") != nullptr, packaged);
        // "扫码取货" is highlighted only when the other mode is on offer.
        EXPECT_EQ(find("modeTab0")->property("highlighted").toBool(), packaged);
        EXPECT_TRUE(find("torchUnknownIcon")->isVisible());
        EXPECT_EQ(find("hint")->property("text").toString(), QStringLiteral("请将商品小票条形码放入扫描范围内"));
        // The scan window: 300 × 300 centred on the screen (once the page has slid in).
        QTest::qWait(400);
        QQuickItem *area = find("scanArea");
        // The item's own rectangle starts at 0,0, so it has to be mapped to the scene to compare
        // its place on the screen. For a 375 × 812 screen the expected corner is (375 − 300) / 2 =
        // 37.5 and (812 − 300) / 2 = 256.
        const QRectF onScreen = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()));
        EXPECT_EQ(onScreen, QRectF((375 - 300) / 2.0, (812 - 300) / 2.0, 300, 300));
        if (packaged) {
            tap(find("modeTab1"));
            EXPECT_EQ(scan->scanMode(), 1);
            EXPECT_TRUE(find("modeTab1")->property("highlighted").toBool());
            EXPECT_FALSE(find("modeTab0")->property("highlighted").toBool());
            // Taken while the second tab is selected, so the picture shows the highlight moved;
            // the next tap goes back to the first mode.
            render(QStringLiteral("code-scan-two-modes"));
            tap(find("modeTab0"));
            EXPECT_EQ(scan->scanMode(), 0);
        } else {
            // A camera frame: a receipt held up to the window, read by the real decoder.
            plugins::BarcodeScanner::injectFrame(receiptPng(receipts::Code::Code128, QStringLiteral("WJ202612160001")));
            // Decoding takes its own time, so the test waits for the request itself and not for a
            // fixed delay.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return !requestsTo(app::ScanOrderPaths::kTakeOrderPath).isEmpty(); }, kWaitMs));
            // The serial must equal the text drawn into the picture, which shows that it passed
            // through the decoder unchanged.
            EXPECT_EQ(formsTo(app::ScanOrderPaths::kTakeOrderPath),
                      QStringList{QStringLiteral("isScan=true&serial=WJ202612160001")});
            // The lambda returns the dialog pointer, which counts as true once the dialog is on
            // top.
            ASSERT_TRUE(QTest::qWaitFor(
                [] { return qobject_cast<app::ConfirmDialogView *>(Navigator::instance().topRoute()->view()); },
                kWaitMs));
            render(QStringLiteral("code-scan-picked-up"));
            // The dialog has to close before the next frame, because a code detected while it is
            // open is dropped and the QR toast would never come.
            qobject_cast<app::ConfirmDialogView *>(Navigator::instance().topRoute()->view())->state()->cancelTapped();
            // A QR code is refused with a toast and never sent.
            plugins::BarcodeScanner::injectFrame(
                receiptPng(receipts::Code::Qr, QStringLiteral("https://example.invalid/q")));
            ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.contains(QStringLiteral("请扫描条形码")); }, kWaitMs));
            // The one request is the receipt's from before; the QR code added none.
            EXPECT_EQ(requestsTo(app::ScanOrderPaths::kTakeOrderPath).size(), 1);
            render(QStringLiteral("code-scan-one-mode"));
        }
    }
}

TEST_F(ScanOrdersRenderTest, ManualEntryTakesTappedDigits)
{
    // Refused on purpose: no result dialog covers the pad after the sixth digit, so the last
    // picture shows the page itself.
    answer(app::ScanOrderPaths::kTakeOrderPath, envelope(4004, {}, QStringLiteral("没有单号为 012345 的订单")));
    Navigator::instance().toNamed(QStringLiteral("/code-take"), {{QStringLiteral("modeIndex"), 0}});
    frame();
    auto *take = pagekit::Container::instance().find<CodeTakeController>().get();
    ASSERT_NE(take, nullptr);
    // Lets the page finish sliding in, so that sizes are final and taps land on the keys.
    QTest::qWait(400);
    EXPECT_EQ(find("title")->property("text").toString(), QStringLiteral("手动输入/取货"));
    // The delete key takes two thirds of the width, the digit keys a third.
    EXPECT_NEAR(find("deleteKey")->width(), 375 - 125, 1);
    // A third of the 375 wide screen is 125, which leaves 250 for the delete key; one pixel either
    // way is allowed for rounding.
    EXPECT_NEAR(find("key0")->width(), 125, 1);
    // The delete removes the first 2 and the next tap enters it again: 0 1 2, then 0 1, then 0 1 2
    // 3.
    for (const char *key : {"key0", "key1", "key2", "deleteKey", "key2", "key3"})
        tap(find(key));
    EXPECT_EQ(take->digits(), (QList<int>{0, 1, 2, 3}));
    // Boxes count from zero, so with four digits box 3 is the last one filled and box 4 the first
    // empty one.
    EXPECT_EQ(find("digitBox3")->property("filled").toBool(), true);
    EXPECT_EQ(find("digitBox4")->property("filled").toBool(), false);
    render(QStringLiteral("code-take-four-digits"));
    // These two make six digits, and the sixth sends 012345 without any confirm key.
    tap(find("key4"));
    tap(find("key5"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requestsTo(app::ScanOrderPaths::kTakeOrderPath).isEmpty(); }, kWaitMs));
    EXPECT_EQ(fieldSentTo(app::ScanOrderPaths::kTakeOrderPath, QStringLiteral("serial")),
              QStringList{QStringLiteral("012345")});
    // The request reaching the server is not yet the reply; the picture waits until the refusal
    // has been handled.
    ASSERT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
    render(QStringLiteral("code-take-refused"));
    EXPECT_EQ(take->digits(), (QList<int>{0, 1, 2, 3, 4, 5}));
}
