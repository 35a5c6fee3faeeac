#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

namespace app {

/// One speech-bubble marker: a badge with one character, an optional label to its right.
struct CustomMarkerViewModel
{
    QColor badgeColor;
    QString badgeText;
    std::optional<QString> label;
    /// White when absent.
    std::optional<QColor> backgroundColor;
    /// 0x0A999999 when absent.
    std::optional<QColor> borderColor;
};

/// Marker pictures drawn on the phone: speech bubbles turned into PNG bytes at the device pixel
/// ratio. Drawing and encoding run off the UI thread; results come back on it, bound to a
/// context object (dropped when it is gone).
class MapImageUtil
{
public:
    /// The PNG bytes of one bubble, or none when it could not be made.
    using Image = std::optional<QByteArray>;
    using ImageDone = std::function<void(const Image &png)>;
    /// The PNGs of a batch in description order, or none when any one failed.
    using BatchDone = std::function<void(const std::optional<QList<QByteArray>> &pngs)>;
    /// Makes one bubble and calls back (tests swap it).
    using Generator = std::function<void(const CustomMarkerViewModel &, QObject *context, ImageDone done)>;

    /// All bubbles at once; the result keeps the order of `models` whatever order they finish in,
    /// and fails as a whole when one fails.
    static void getImagesWithConfig(const QList<CustomMarkerViewModel> &models, QObject *context, BatchDone done,
                                    const Generator &generate = {});
    /// One bubble: (label width × k + 52k) × 57k logical points, k the width scale of the screen
    /// standing upright (PainBubblePainter::screenFactor), drawn at pixel ratio `ratio` (the
    /// device's when absent).
    static void genImage(const CustomMarkerViewModel &model, QObject *context, ImageDone done,
                         std::optional<qreal> ratio = std::nullopt);
    /// The logical size of a bubble.
    [[nodiscard]] static QSizeF bubbleSize(const CustomMarkerViewModel &model);
    /// The width of `text` on one line, unbounded, left to right, in the app's locale.
    [[nodiscard]] static qreal computeTextWidth(const QString &text, const QFont &font);
    /// The label's font: 16 units.
    [[nodiscard]] static QFont labelFont();
};

} // namespace app
