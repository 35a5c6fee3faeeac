#pragma once

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QRect>
#include <QSizeF>
#include <QString>

namespace plugins::scanner {

/// One code read from a frame: its format's name ("Code128", "EAN-13", "QRCode", ...), whether
/// it is a QR code (micro QR included), and its text as read.
struct Detection
{
    QString format;
    bool isQr = false;
    QString text;

    friend bool operator==(const Detection &, const Detection &) = default;
};

/// Reads codes from frames with ZXing-C++. Pure functions: safe on any thread.
class BarcodeDecoder
{
public:
    /// The part of a `frame`-sized picture that lies under `window`, where the window is given in
    /// the coordinates of a `view` that shows the picture scaled to fill it (cropped, centred).
    /// Clipped to the frame; the whole frame when the view or the window is empty.
    static QRect windowInFrame(const QRectF &window, const QSizeF &view, const QSize &frame);

    /// Every code found inside `area` of `frame` (the whole frame when `area` is empty), all
    /// formats. A null frame gives nothing.
    static QList<Detection> decode(const QImage &frame, const QRect &area = {});
};

} // namespace plugins::scanner

Q_DECLARE_METATYPE(plugins::scanner::Detection)
