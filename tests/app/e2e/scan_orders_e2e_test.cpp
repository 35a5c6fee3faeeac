// The scan page against the station simulator: a receipt held up to the camera (a frame through
// the scanner's real decoder) picks its order up and the live counters follow; a QR code is
// refused; six digits typed by hand pick up another order; "返回" lands on a fresh home.
#include "e2e_fixture.h"

#include "receipt_images.h"
#include "scanner/client/barcode_scanner.h"
#include "scanner/scanner_channel.h"
#include "services/socket_io_service.h"
#include "widgets/overlay_state.h"

#include <QBuffer>
#include <QJsonArray>

using e2e::AppE2E;
using e2e::requestCount;
using e2e::requestsOf;
using pagekit::Container;
using pagekit::Navigator;

namespace {

class ScanOrdersE2E : public AppE2E
{
protected:
    static void SetUpTestSuite()
    {
        // No camera here: the scanner reads the frames the test holds up.
        qputenv(plugins::scanner::kSourceVariable, "none");
        AppE2E::SetUpTestSuite();
    }

    static void holdUp(receipts::Code code, const QString &text)
    {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        receipts::receiptImage(code, text).save(&buffer, "PNG");
        plugins::BarcodeScanner::injectFrame(png);
    }

    bool waitForDialogText(const QString &text) const
    {
        return QTest::qWaitFor(
            [&] {
                QQuickItem *content = popupItem("contentText");
                return content && content->property("text").toString() == text;
            },
            kWaitMs);
    }
};

} // namespace

TEST_F(ScanOrdersE2E, ScanReceiptsTypeACodeAndReturnHome)
{
    logIn("13800000001", QStringLiteral("/MainTabView"));
    auto sockets = Container::instance().find<app::SocketIoService>();
    const int preparing = sim->control(QStringLiteral("counts"), {{"shopId", 101}}).toObject().value("preparing").toInt();
    ASSERT_GT(preparing, 0);

    // The board's scan icon opens the page by its route.
    Navigator::instance().toNamed(QStringLiteral("/code-scan"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/code-scan")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageItem("modeTab1") != nullptr; }, kWaitMs)); // shop 101 packs
    shot(QStringLiteral("scan-01-page"));

    // A receipt waiting in the warehouse: picked up, and its counter moves.
    holdUp(receipts::Code::Code128, QStringLiteral("WJ202612160001"));
    ASSERT_TRUE(waitForDialogText(QStringLiteral("取货成功")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sockets->realTimeCount().preparing == preparing - 1; }, kWaitMs));
    shot(QStringLiteral("scan-02-picked-up"));
    tap(popupItem("cancelButton")); // "继续扫码"
    ASSERT_TRUE(QTest::qWaitFor([] { return Navigator::instance().topRoute()->kind() == pagekit::Route::Kind::Page; },
                                kWaitMs));

    // A QR code is refused and never sent.
    holdUp(receipts::Code::Qr, QStringLiteral("https://example.invalid/q"));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return app::OverlayState::instance().toastText() == QStringLiteral("请扫描条形码"); }, kWaitMs));
    EXPECT_EQ(requestCount(sim, "/shop/manager/take_order"), 1);

    // By hand: the three-dot sheet, then the last six digits of WJ202612160013.
    tap(pageItem("moreButton"));
    tap(popupItem("choice0"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/CodeTakeView")));
    QTest::qWait(400);
    for (const char *key : {"key1", "key6", "key0", "key0", "key1", "key3"})
        tap(pageItem(key));
    ASSERT_TRUE(waitForDialogText(QStringLiteral("取货成功")));
    const QJsonArray typed = requestsOf(sim, "/shop/manager/take_order");
    ASSERT_EQ(typed.size(), 2);
    shot(QStringLiteral("scan-03-typed"));
    tap(popupItem("confirmButton")); // "返回": back to the scan page
    ASSERT_TRUE(waitForRoute(QStringLiteral("/code-scan")));

    // One more receipt, then "返回": the whole stack is a new home.
    holdUp(receipts::Code::Code128, QStringLiteral("WJ202612160006"));
    ASSERT_TRUE(waitForDialogText(QStringLiteral("取货成功")));
    tap(popupItem("confirmButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    EXPECT_EQ(Navigator::instance().routes().size(), 1);
    shot(QStringLiteral("scan-04-home"));
}
