// The scanner's native half: the decoder on pictures written by ZXing-C++'s own writer, the scan
// window mapped through the preview's fill, and the engine's one-frame-in-flight rule.
#include "receipt_images.h"
#include "scanner/native/barcode_decoder.h"
#include "scanner/native/scan_engine.h"
#include "scanner/scanner_channel.h"

#include <QBuffer>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using plugins::scanner::BarcodeDecoder;
using plugins::scanner::Detection;
using plugins::scanner::ScanEngine;
using receipts::Code;

namespace {

/// A 640 × 480 grey frame with `code` pasted with its top-left corner at `at`.
QImage frameWith(const QImage &code, QPoint at)
{
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(QColor(200, 200, 200));
    QPainter painter(&frame);
    painter.drawImage(at, code);
    return frame;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct DecodeCase
{
    const char *name;
    Code code;
    const char *text;
    QPoint at;    // where the code lies in the frame
    QRect window; // the scan window, in the frame
    QList<Detection> expected;
};

} // namespace

TEST(BarcodeDecoder, ReadsOnlyTheCodesInsideTheWindow)
{
    const QRect centre(170, 90, 300, 300);
    const QList<DecodeCase> cases = {
        {"code 128 inside",
         Code::Code128,
         "WJ202612160001",
         {180, 180},
         centre,
         {{"Code128", false, "WJ202612160001"}}},
        {"EAN-13 inside", Code::Ean13, "6901234567892", {190, 180}, centre, {{"EAN-13", false, "6901234567892"}}},
        {"QR inside",
         Code::Qr,
         "https://example.invalid/o/1",
         {220, 140},
         centre,
         {{"QRCode", true, "https://example.invalid/o/1"}}},
        {"code 128 outside the window", Code::Code128, "WJ202612160001", {0, 0}, QRect(400, 300, 200, 150), {}},
    };
    for (const DecodeCase &c : cases) {
        const QImage code = receipts::codeImage(c.code, QString::fromLatin1(c.text), c.code == Code::Qr ? 200 : 280,
                                                c.code == Code::Qr ? 200 : 110);
        ASSERT_FALSE(code.isNull()) << c.name;
        EXPECT_EQ(BarcodeDecoder::decode(frameWith(code, c.at), c.window), c.expected) << c.name;
    }
}

TEST(BarcodeDecoder, FindsNothingInABlankOrBrokenFrame)
{
    QImage blank(640, 480, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(BarcodeDecoder::decode(blank).isEmpty());
    EXPECT_TRUE(BarcodeDecoder::decode(QImage()).isEmpty());
    // A PNG cut short reads as no image at all.
    const QByteArray cut = png(blank).left(40);
    EXPECT_TRUE(BarcodeDecoder::decode(QImage::fromData(cut)).isEmpty());
}

TEST(BarcodeDecoder, MapsTheViewWindowThroughTheFill)
{
    struct Case
    {
        const char *name;
        QRectF window;
        QSizeF view;
        QSize frame;
        QRect expected;
    };
    const QList<Case> cases = {
        // Same shape: plain scaling (frame twice the view).
        {"scaled", {50, 50, 100, 100}, {200, 200}, {400, 400}, {100, 100, 200, 200}},
        // A tall view over a wide frame: the frame's sides are cropped, the middle maps to the middle.
        {"sides cropped", {75, 250, 300, 300}, {375, 800}, {1280, 720}, {538, 225, 271, 270}},
        // A window reaching past the frame is clipped to it.
        {"clipped", {-50, -50, 100, 100}, {100, 100}, {100, 100}, {0, 0, 50, 50}},
        {"no view: whole frame", {10, 10, 20, 20}, {0, 0}, {640, 480}, {0, 0, 640, 480}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BarcodeDecoder::windowInFrame(c.window, c.view, c.frame), c.expected) << c.name;
}

TEST(ScanEngine, DecodesOneFrameAtATimeAndNothingAfterStop)
{
    qputenv(plugins::scanner::kSourceVariable, "none");
    ScanEngine engine;
    QSignalSpy detected(&engine, &ScanEngine::detected);
    const QImage receipt = receipts::receiptImage(Code::Code128, QStringLiteral("WJ202612160013"));

    // Stopped: frames are ignored.
    engine.injectFrame(receipt);
    QTest::qWait(100);
    EXPECT_EQ(detected.count(), 0);

    engine.start(QRectF(37.5, 150, 300, 300), QSizeF(375, 600));
    EXPECT_EQ(engine.torchState(), QString::fromLatin1(plugins::scanner::kTorchUnknown));
    // Three frames at once: the first is decoded, the two behind it are only shown.
    for (int i = 0; i < 3; ++i)
        engine.injectFrame(receipt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return detected.count() == 1; }, 5000));
    QTest::qWait(200);
    EXPECT_EQ(detected.count(), 1);
    EXPECT_EQ(engine.droppedFrames(), 2);
    const auto first = detected.first().first().value<Detection>();
    EXPECT_EQ(first.text, QStringLiteral("WJ202612160013"));
    EXPECT_EQ(engine.lastFrame().size(), receipt.size());

    // A decode under way when the scanner stops reports nothing.
    engine.injectFrame(receipt);
    engine.stop();
    QTest::qWait(500);
    EXPECT_EQ(detected.count(), 1);
    // The torch of a source without one is never reported, and toggling changes nothing.
    engine.toggleTorch();
    EXPECT_EQ(engine.torchState(), QString::fromLatin1(plugins::scanner::kTorchUnknown));
}

TEST(ScanEngine, ShowsTheImagesOfAFolderInTurn)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList serials = {QStringLiteral("WJ202612160001"), QStringLiteral("WJ202612160006")};
    for (int i = 0; i < serials.size(); ++i)
        ASSERT_TRUE(
            receipts::receiptImage(Code::Code128, serials[i]).save(folder.filePath(QStringLiteral("r%1.png").arg(i))));
    // Not an image: skipped with a log line.
    QFile junk(folder.filePath(QStringLiteral("r9.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    qputenv(plugins::scanner::kSourceVariable, QByteArray("images:") + folder.path().toLocal8Bit());
    ScanEngine engine;
    QStringList read;
    QObject::connect(&engine, &ScanEngine::detected, [&](const Detection &d) { read.append(d.text); });
    engine.start(QRectF(37.5, 150, 300, 300), QSizeF(375, 600));
    EXPECT_EQ(engine.source(), ScanEngine::Source::Images);
    // One picture every 500 ms, round and round.
    ASSERT_TRUE(QTest::qWaitFor([&] { return read.size() >= 3; }, 5000)) << read.join(',').toStdString();
    EXPECT_EQ(read.mid(0, 3), (QStringList{serials[0], serials[1], serials[0]}));
    engine.stop();
    qputenv(plugins::scanner::kSourceVariable, "none");
}
