/*
 * Turns a text into a barcode picture and places that picture on a drawn receipt. The receipt
 * takes its layout from the size of the finished code, so the code is made before the lines and
 * texts around it are placed. Encoding failures end inside `codeImage` as a null image and do not
 * reach callers as exceptions.
 */
#include "receipt_images.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QPainter>

#include <exception>

namespace receipts {

QImage codeImage(Code code, const QString &text, int width, int height)
{
    const ZXing::BarcodeFormat format = code == Code::Qr      ? ZXing::BarcodeFormat::QRCode
                                        : code == Code::Ean13 ? ZXing::BarcodeFormat::EAN13
                                                              : ZXing::BarcodeFormat::Code128;
    try {
        ZXing::MultiFormatWriter writer(format);
        writer.setMargin(10);
        // The matrix can come out larger than asked for when the code needs more room, so the
        // image takes its size from the matrix and not from the arguments.
        const ZXing::BitMatrix matrix = writer.encode(text.toStdString(), width, height);
        QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
        for (int y = 0; y < matrix.height(); ++y) {
            // Rows are fetched one by one because QImage pads each to a multiple of four bytes; a
            // width of 281 takes 284 bytes per row.
            uchar *line = image.scanLine(y);
            for (int x = 0; x < matrix.width(); ++x)
                line[x] = matrix.get(x, y) ? 0 : 255;
        }
        return image;
    } catch (const std::exception &) {
        return {};
    }
}

QImage receiptImage(Code code, const QString &text, const QSize &size)
{
    QImage slip(size, QImage::Format_RGB32);
    slip.fill(Qt::white);
    QPainter painter(&slip);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    QFont font = painter.font();
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 24, size.width(), 32), Qt::AlignHCenter, QStringLiteral("望京配送站 购物小票"));
    font.setPixelSize(15);
    font.setBold(false);
    painter.setFont(font);
    const int codeSide = code == Code::Qr ? 200 : 140;
    const QImage codePicture = codeImage(code, text, code == Code::Qr ? 200 : 280, codeSide);
    // Centres the code by its real size: 280 × 140 on the default 420 × 640 slip starts at (70,
    // 250). A null picture counts as 0 × 0.
    const QRect codeRect((size.width() - codePicture.width()) / 2, (size.height() - codePicture.height()) / 2,
                         codePicture.width(), codePicture.height());
    painter.drawText(QRect(30, 80, size.width() - 60, 60), Qt::AlignLeft | Qt::TextWordWrap,
                     QStringLiteral("单号 ") + text);
    painter.drawLine(30, 150, size.width() - 30, 150);
    painter.drawImage(codeRect.topLeft(), codePicture);
    // `bottom()` is top + height - 1, so a code from 250 with height 140 ends at 389, with this
    // line at 409 and the text below from 419.
    painter.drawLine(30, codeRect.bottom() + 20, size.width() - 30, codeRect.bottom() + 20);
    painter.drawText(QRect(30, codeRect.bottom() + 30, size.width() - 60, 60), Qt::AlignHCenter,
                     QStringLiteral("请扫描条形码取货"));
    return slip;
}

} // namespace receipts
