/*
 * Turns marker descriptions into PNG bytes in two stages: sizes and colour defaults are worked out
 * on the calling UI thread, then a pool thread rasterises and encodes, and the result is queued
 * back to the application object's thread. genImage gets its size from bubbleSize, which measures
 * the label with computeTextWidth in labelFont. getImagesWithConfig starts one such job per
 * description and joins them through a shared Batch that counts down.
 */
#include "widgets/map_image_util.h"

#include "utils/common_util.h"
#include "utils/ui_util.h"
#include "widgets/pain_bubble_painter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QRunnable>
#include <QTextLayout>
#include <QThreadPool>

#include <cmath>
#include <memory>

namespace app {

QFont MapImageUtil::labelFont()
{
    QFont font;
    // QFont needs a whole pixel size above 0, so the scaled value is rounded and held at 1 or
    // more: a factor of 1.04 gives 16.64, hence 17.
    font.setPixelSize(std::max(1, int(std::lround(16 * PainBubblePainter::screenFactor()))));
    return font;
}

qreal MapImageUtil::computeTextWidth(const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return 0;
    // One line without a width limit, left to right; the locale picks the fallback fonts.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    // Lines can only be created between beginLayout and endLayout; setNumColumns then puts the
    // whole text on the single line.
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setNumColumns(int(text.size()));
    layout.endLayout();
    const qreal laidOut = line.isValid() ? line.naturalTextWidth() : 0;
    // The larger of the two measures wins, so the result is never below the plain advance, even
    // when no line could be made.
    return std::max(laidOut, QFontMetricsF(font).horizontalAdvance(text));
}

QSizeF MapImageUtil::bubbleSize(const CustomMarkerViewModel &model)
{
    const qreal k = PainBubblePainter::screenFactor();
    const qreal label = computeTextWidth(CommonUtil::oneLine(model.label), labelFont());
    return {label * k + 52 * k, 57 * k};
}

void MapImageUtil::genImage(const CustomMarkerViewModel &model, QObject *context, ImageDone done,
                            std::optional<qreal> ratio)
{
    // Measuring needs the app's fonts: done here, on the UI thread; drawing and encoding are not.
    const QSizeF size = bubbleSize(model);
    const qreal r = ratio.value_or(UIUtil::devicePixelRatio());
    PainBubblePainter painter;
    // fromRgba keeps the alpha byte; QColor's constructor from a QRgb would make the border
    // default opaque.
    painter.fillColor = model.backgroundColor.value_or(QColor::fromRgba(0xffffffff));
    painter.borderColor = model.borderColor.value_or(QColor::fromRgba(0x0a999999));
    painter.badgeText = model.badgeText;
    painter.badgeColor = model.badgeColor;
    painter.label = CommonUtil::oneLine(model.label);

    QPointer<QObject> guard(context);
    // Captured by value because genImage has returned by the time the job runs. The painter
    // already holds its k, so the pool thread never reads the screen.
    QThreadPool::globalInstance()->start([painter, size, r, guard, done = std::move(done)] {
        // Part pixels are cut off: 92 × 57 logical points at ratio 2.75 become 253 × 156, from
        // 156.75. An empty size skips drawing and leaves `png` empty, which is reported as no
        // image.
        const QSize pixels(int(std::floor(size.width() * r)), int(std::floor(size.height() * r)));
        QByteArray png;
        if (!pixels.isEmpty()) {
            QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                // The inner scope ends the painter before the image is saved.
                QPainter p(&image);
                painter.paint(p, size, r);
            }
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "PNG"))
                png.clear();
        }
        // Back on the UI thread (the application object lives there); the context is checked there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done, png] {
                if (guard)
                    done(png.isEmpty() ? Image() : Image(png));
            },
            Qt::QueuedConnection);
    });
}

void MapImageUtil::getImagesWithConfig(const QList<CustomMarkerViewModel> &models, QObject *context, BatchDone done,
                                       const Generator &generate)
{
    struct Batch
    {
        QList<std::optional<QByteArray>> results;
        qsizetype pending = 0;
        bool failed = false;
        BatchDone done;
    };
    // Shared by all the callbacks, so it lives until the last of them is released.
    auto batch = std::make_shared<Batch>();
    batch->results.resize(models.size());
    // Set to the full count before any job starts; a generator that calls back at once can't
    // finish the batch early.
    batch->pending = models.size();
    batch->done = std::move(done);
    // With no models no callback would ever count down to 0, so the empty answer is sent from
    // here, queued like the others.
    if (models.isEmpty()) {
        QPointer<QObject> guard(context);
        QMetaObject::invokeMethod(
            context,
            [guard, batch] {
                if (guard)
                    batch->done(QList<QByteArray>{});
            },
            Qt::QueuedConnection);
        return;
    }
    const Generator make = generate ? generate : Generator([](const CustomMarkerViewModel &m, QObject *c, ImageDone d) {
        genImage(m, c, std::move(d));
    });
    for (qsizetype i = 0; i < models.size(); ++i) {
        make(models.at(i), context, [batch, i](const Image &png) {
            // After the first failure `done` has already been told, so later results are dropped
            // and it runs only once.
            if (batch->failed)
                return;
            if (!png) {
                batch->failed = true;
                batch->done(std::nullopt);
                return;
            }
            // Each result goes to its model's slot: three jobs finishing as 2, 0, 1 take `pending`
            // to 2, 1, 0 and still come out as 0, 1, 2.
            batch->results[i] = *png;
            if (--batch->pending == 0) {
                QList<QByteArray> out;
                for (const auto &r : batch->results)
                    out.append(*r);
                batch->done(out);
            }
        });
    }
}

} // namespace app
