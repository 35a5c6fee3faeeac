// Turns a scan window given in view coordinates into a pixel rectangle of the frame, and reads the
// codes inside such a rectangle with ZXing. The rectangle from windowInFrame() is meant to be
// passed to decode() as its area, and neither function keeps state between calls. The define has
// to stay above the ZXing includes, because it makes Result::text() return a UTF-8 std::string,
// which QString::fromStdString needs.
#define ZX_USE_UTF8 1
#include "scanner/native/barcode_decoder.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>

namespace plugins::scanner {

QRect BarcodeDecoder::windowInFrame(const QRectF &window, const QSizeF &view, const QSize &frame)
{
    const QRect whole(QPoint(0, 0), frame);
    if (frame.isEmpty() || view.isEmpty() || window.isEmpty())
        return whole;
    // Fill: the frame is scaled by the larger factor and centred, the overflow cropped.
    const qreal scale = std::max(view.width() / frame.width(), view.height() / frame.height());
    // Zero or negative on each axis. A 400x400 frame in a 100x200 view gives scale 0.5 and offset
    // (-50, 0), so window (20, 50, 60x40) becomes (140, 100, 120x80) in the frame.
    const QPointF offset((view.width() - frame.width() * scale) / 2, (view.height() - frame.height() * scale) / 2);
    const QRectF inFrame((window.x() - offset.x()) / scale, (window.y() - offset.y()) / scale, window.width() / scale,
                         window.height() / scale);
    // Rounds outward, so pixels only partly under the window are kept.
    return inFrame.toAlignedRect().intersected(whole);
}

QList<Detection> BarcodeDecoder::decode(const QImage &frame, const QRect &area)
{
    QList<Detection> found;
    if (frame.isNull())
        return found;
    const QRect crop = area.isEmpty() ? frame.rect() : area.intersected(frame.rect());
    if (crop.isEmpty())
        return found;
    const QImage grey = frame.copy(crop).convertToFormat(QImage::Format_Grayscale8);
    // The view borrows grey's pixels, so grey must outlive the read. The stride is passed because
    // QImage pads its rows to four bytes.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Any);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        const ZXing::BarcodeFormat format = result.format();
        found.append({QString::fromLatin1(ZXing::ToString(format)),
                      format == ZXing::BarcodeFormat::QRCode || format == ZXing::BarcodeFormat::MicroQRCode,
                      QString::fromStdString(result.text())});
    }
    return found;
}

} // namespace plugins::scanner
