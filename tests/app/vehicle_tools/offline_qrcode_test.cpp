// The offline cabinet-open code: the day's code, the box index, the caption and the QR code,
// read back from the drawn picture.
#include "vehicle_tools_fixture.h"

#include "modules/offline_qrcode/controllers/offline_qrcode_controller.h"
#include "widgets/qr_code_item.h"

#include <QCryptographicHash>

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

using app::OfflineQrcodeController;

namespace {

/// The first 8 hex digits of MD5(text), computed here without the app's helpers.
QString md5Head(const QString &text)
{
    // MD5 gives 16 bytes, so toHex() yields 32 digits. They are lowercase, and the case matters
    // because the expected codes are compared as exact strings.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().left(8));
}

// The defaults stand for "nothing was read": decode() returns them when ZXing finds no valid code,
// so the checks then report an empty text and isQrCode false.
struct Decoded
{
    std::string text;
    std::string ecLevel;
    bool isQrCode = false;
};

Decoded decode(const QImage &picture)
{
    // The view below reads one brightness byte per pixel, hence the conversion. ImageView points
    // into these pixels without owning them, so `grey` has to stay alive until ReadBarcode has
    // returned. The line length is passed as well, because QImage pads each row to a multiple of
    // four bytes.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view,
                                                    ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    if (!result.isValid())
        return {};
    return {result.text(), result.ecLevel(), result.format() == ZXing::BarcodeFormat::QRCode};
}

class OfflineQrcodeTest : public vehicletoolstest::VehicleToolsFixture
{
};

} // namespace

TEST(OfflineCodeTest, TheDayCodeIsTheMd5OfTheDateAndTheConstant)
{
    struct Case
    {
        QDate date;
        const char *constant;
        const char *expected; // from an outside MD5 tool
    };
    // The hashed text is the date as yyyyMMdd followed by the constant, 20261216587316 in the
    // first case. The last two cases share a date and differ in the constant alone, which shows
    // that both parts enter the code.
    const Case cases[] = {
        {QDate(2026, 12, 16), "587316", "cabinet_open9ca1e80f"},
        {QDate(2024, 2, 29), "587316", "cabinet_openc37883d1"},
        {QDate(2025, 1, 1), "587316", "cabinet_open6fc38505"},
        {QDate(2025, 1, 1), "123456", "cabinet_open64fa4713"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OfflineQrcodeController::codePrefixFor(c.date, QString::fromLatin1(c.constant)),
                  QString::fromLatin1(c.expected))
            << c.date.toString(Qt::ISODate).toStdString();
    // Zero-padded month and day.
    EXPECT_EQ(OfflineQrcodeController::codePrefixFor(QDate(2027, 3, 4), "587316"),
              "cabinet_open" + md5Head("20270304587316"));
}

TEST(OfflineCodeTest, TheBoxIndexIsTheWholeNumberMinusOne)
{
    // "0" and "00" are whole numbers and give -1, which still makes a code. No value at all is
    // kept for text that is empty or contains a point, so callers have to tell -1 from nullopt.
    const std::pair<QString, std::optional<int>> cases[] = {
        {"1", 0},   {"01", 0},          {"12", 11},           {"99", 98},          {"0", -1},
        {"00", -1}, {"", std::nullopt}, {"1.", std::nullopt}, {".", std::nullopt}, {".5", std::nullopt},
    };
    for (const auto &[text, index] : cases)
        EXPECT_EQ(OfflineQrcodeController::boxIndexOf(text), index) << text.toStdString();
    // The letter is dropped first, leaving "1.2", and the limit of two characters then cuts that
    // to "1.". The point counts towards the limit and passes the filter, which is why boxIndexOf()
    // has to cope with an unfinished "1.".
    EXPECT_EQ(OfflineQrcodeController::filterInput("1a.2"), "1.");
    EXPECT_EQ(OfflineQrcodeController::filterInput("123"), "12");
}

TEST_F(OfflineQrcodeTest, OpensOnBoxOneWithTodaysCodeAndFollowsTheField)
{
    // The setting must be in place before the page opens. It is removed before the first
    // assertion, so a failed ASSERT cannot leave it behind for later tests. The checks below run
    // without it and so rely on the controller having taken the value while opening.
    qputenv("BOOTVANE_DEFAULT_CARGO_BOX_PASSWORD", "864209");
    auto *controller = open<OfflineQrcodeController>(QStringLiteral("/offline-qrcode"));
    qunsetenv("BOOTVANE_DEFAULT_CARGO_BOX_PASSWORD");
    ASSERT_NE(controller, nullptr);
    const QString prefix = "cabinet_open" + md5Head(QDate::currentDate().toString("yyyyMMdd") + "864209");
    EXPECT_EQ(controller->codePrefix(), prefix);
    EXPECT_EQ(controller->boxNo(), "1");
    EXPECT_EQ(controller->caption(), "1号货箱开箱码");
    EXPECT_EQ(controller->qrText(), prefix + "0");

    // The caption repeats the field as typed, while the code uses its number: "01" keeps its zero
    // in the caption but gives index 0. Text without a box index clears the code and turns the
    // caption into the invitation.
    const struct
    {
        const char *field;
        const char *caption;
        QString qrText;
    } cases[] = {
        {"12", "12号货箱开箱码", prefix + "11"},     {"01", "01号货箱开箱码", prefix + "0"},
        {"0", "0号货箱开箱码", prefix + "-1"},       {"", "请输入货箱号生成开箱码", QString()},
        {"1.", "请输入货箱号生成开箱码", QString()}, {".", "请输入货箱号生成开箱码", QString()},
    };
    for (const auto &c : cases) {
        controller->setBoxNo(QString::fromUtf8(c.field));
        EXPECT_EQ(controller->caption(), QString::fromUtf8(c.caption)) << c.field;
        EXPECT_EQ(controller->qrText(), c.qrText) << c.field;
    }
    EXPECT_EQ(server.requestCount(), 0); // computed on the phone
}

TEST(QrCodeItemTest, TheDrawnCodeReadsBackToTheExactTextAtLevelL)
{
    const QString texts[] = {
        QStringLiteral("cabinet_open9ca1e80f0"),
        QStringLiteral("cabinet_open9ca1e80f-1"),
        QStringLiteral("cabinet_openc37883d111"),
    };
    for (const QString &text : texts) {
        // The second argument is the width of one module in pixels, which is why the width is
        // divided by 4 below.
        const QImage picture = app::QrCodeItem::render(text, 4);
        ASSERT_FALSE(picture.isNull());
        // Four blank modules around the code on every side.
        const int modules = picture.width() / 4 - 2 * app::QrCodeItem::kQuietZone;
        // modulesOf() returns rows, so its size is the side of the code. As an example, a picture
        // 132 pixels wide holds 33 modules, and 25 remain without the two margins of four.
        EXPECT_EQ(modules, int(app::QrCodeItem::modulesOf(text).size()));
        const Decoded decoded = decode(picture);
        EXPECT_TRUE(decoded.isQrCode) << text.toStdString();
        EXPECT_EQ(decoded.text, text.toStdString());
        EXPECT_EQ(decoded.ecLevel, "L");
    }
    // Empty text yields no modules and a null picture rather than a code that reads back as
    // nothing. This fits the controller, whose qrText() is empty while the field holds no box
    // number.
    EXPECT_TRUE(app::QrCodeItem::modulesOf(QString()).isEmpty());
    EXPECT_TRUE(app::QrCodeItem::render(QString(), 4).isNull());
}
