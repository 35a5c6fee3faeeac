// The scan page against the station simulator: a receipt held up to the camera (a frame through
// the scanner's real decoder) picks its order up and the live counters follow; a QR code is
// refused; six digits typed by hand pick up another order; in "扫码派单" a packaged order's
// receipt and then six typed digits hand packaged orders on; "返回" lands on a fresh home.
#include "e2e_fixture.h"

#include "receipt_images.h"
#include "scanner/client/barcode_scanner.h"
#include "scanner/scanner_channel.h"
#include "services/socket_io_service.h"
#include "utils/overlay_state.h"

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

    /// The simulator's order `id` as the lists send it (empty when it has none).
    static QJsonObject simOrder(qint64 id)
    {
        for (const QJsonValue &order :
             sim->control(QStringLiteral("orders"), {{"shopId", 101}, {"full", 1}}).toArray()) {
            if (order.toObject().value("id").toInteger() == id)
                return order.toObject();
        }
        return {};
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
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    auto sockets = Container::instance().find<app::SocketIoService>();
    const int preparing =
        sim->control(QStringLiteral("counts"), {{"shopId", 101}}).toObject().value("preparing").toInt();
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

    // "扫码派单": a packaged order waiting to be loaded is loaded; the dialog names the order.
    constexpr qint64 kPackaged = 900128;
    const QJsonObject packaged = simOrder(kPackaged);
    ASSERT_FALSE(packaged.isEmpty());
    const auto loaded = sockets->realTimeCount().loaded.value_or(-1);
    tap(pageItem("modeTab1"));
    QTest::qWait(300);
    holdUp(receipts::Code::Code128, packaged.value("serial").toString());
    ASSERT_TRUE(waitForDialogText(packaged.value("title").toString()));
    EXPECT_EQ(e2e::textOf(popupItem("titleText")), QStringLiteral("扫码成功"));
    EXPECT_EQ(e2e::paramsSentTo(sim, "/task/package_order"),
              (QList<QJsonObject>{QJsonObject{{"serial", packaged.value("serial").toString()}}}));
    if (packaged.value("taskStatus").toInt() == 11) {
        EXPECT_EQ(simOrder(kPackaged).value("taskStatus").toInt(), 12);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sockets->realTimeCount().loaded == loaded + 1; }, kWaitMs));
    }
    shot(QStringLiteral("scan-04-packaged"));
    tap(popupItem("confirmButton")); // "确认并继续"
    ASSERT_TRUE(QTest::qWaitFor([] { return Navigator::instance().topRoute()->kind() == pagekit::Route::Kind::Page; },
                                kWaitMs));

    // By hand in the same mode: the last six digits of another packaged order.
    constexpr qint64 kTyped = 900127;
    const QJsonObject typedOrder = simOrder(kTyped);
    ASSERT_FALSE(typedOrder.isEmpty());
    const QString digits = typedOrder.value("serial").toString().right(6);
    tap(pageItem("moreButton"));
    tap(popupItem("choice0"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/CodeTakeView")));
    QTest::qWait(400);
    for (const QChar digit : digits)
        tap(pageItem(QStringLiteral("key%1").arg(digit).toLatin1().constData()));
    ASSERT_TRUE(waitForDialogText(typedOrder.value("title").toString()));
    const QList<QJsonObject> packagedSent = e2e::paramsSentTo(sim, "/task/package_order");
    ASSERT_EQ(packagedSent.size(), 2);
    EXPECT_EQ(packagedSent.at(1), (QJsonObject{{"serial", digits}}));
    shot(QStringLiteral("scan-05-packaged-typed"));
    tap(popupItem("confirmButton")); // "确认并继续": the dialog closes on the typing page
    ASSERT_TRUE(QTest::qWaitFor([] { return Navigator::instance().topRoute()->kind() == pagekit::Route::Kind::Page; },
                                kWaitMs));
    EXPECT_EQ(Navigator::instance().currentRoute(), QStringLiteral("/CodeTakeView"));
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/code-scan")));
    tap(pageItem("modeTab0"));
    QTest::qWait(300);

    // One more receipt, then "返回": the whole stack is a new home.
    holdUp(receipts::Code::Code128, QStringLiteral("WJ202612160006"));
    ASSERT_TRUE(waitForDialogText(QStringLiteral("取货成功")));
    tap(popupItem("confirmButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    EXPECT_EQ(Navigator::instance().routes().size(), 1);
    shot(QStringLiteral("scan-06-home"));
    ASSERT_NO_FATAL_FAILURE(logOut());
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
}
