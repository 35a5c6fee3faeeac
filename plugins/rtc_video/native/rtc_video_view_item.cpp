/*
 * Draws a moving test picture while a user is bound and present, and a grey card otherwise. bind()
 * and setPresent() each change one half of that condition and leave the decision to
 * updatePlaying(), which runs the timer. Timer ticks count frames and request repaints; paint()
 * only reads the state.
 */
#include "rtc_video/native/rtc_video_view_item.h"

#include "rtc_video/rtc_video_channel.h"

#include <QDateTime>
#include <QFont>
#include <QPainter>

namespace plugins::rtc_video {

namespace {
// The classic seven bars, left to right.
const QRgb kBars[] = {0xFFC0C0C0, 0xFFC0C000, 0xFF00C0C0, 0xFF00C000, 0xFFC000C0, 0xFFC00000, 0xFF0000C0};
} // namespace

RtcVideoViewItem::RtcVideoViewItem(int viewId, QString cameraName, QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_viewId(viewId)
    , m_cameraName(std::move(cameraName))
{
    // Whole milliseconds: 1000 / 15 gives 66, so slightly more than 15 ticks a second.
    m_tick.setInterval(1000 / kFramesPerSecond);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        ++m_frames;
        update();
    });
    m_clock.start();
}

void RtcVideoViewItem::bind(const QString &userId)
{
    if (m_user == userId)
        return;
    m_user = userId;
    updatePlaying();
}

void RtcVideoViewItem::setPresent(bool present)
{
    m_present = present;
    updatePlaying();
}

void RtcVideoViewItem::updatePlaying()
{
    const bool playing = !m_user.isEmpty() && m_present;
    // Repeated calls with the same outcome neither restart the timer nor repaint.
    if (playing == m_playing)
        return;
    m_playing = playing;
    if (playing)
        m_tick.start();
    else
        m_tick.stop();
    // Needed on stopping too, as no further tick would replace the last picture with the card.
    update();
}

void RtcVideoViewItem::paint(QPainter *painter)
{
    const QRectF area(0, 0, width(), height());
    if (area.isEmpty())
        return;
    QFont font = painter->font();
    if (!m_playing) {
        painter->fillRect(area, QColor(0x5A, 0x5F, 0x66));
        font.setPixelSize(qMax(10, int(area.height() / 12)));
        painter->setFont(font);
        painter->setPen(QColor(0xD0, 0xD4, 0xDA));
        painter->drawText(area, Qt::AlignCenter, QStringLiteral("no signal"));
        return;
    }
    const int bars = int(std::size(kBars));
    const qreal barWidth = area.width() / bars;
    const qreal barsHeight = area.height() * 0.72;
    // One extra pixel of width hides seams between bars at fractional positions; the next bar
    // paints over it.
    for (int i = 0; i < bars; ++i)
        painter->fillRect(QRectF(i * barWidth, 0, barWidth + 1, barsHeight), QColor::fromRgba(kBars[i]));
    painter->fillRect(QRectF(0, barsHeight, area.width(), area.height() - barsHeight), QColor(0x10, 0x14, 0x1C));

    // One white bar crosses the picture once a second.
    const qreal phase = (m_clock.elapsed() % 1000) / 1000.0;
    // The travel is shortened by the bar's own width so it stays inside: at width 640 it is 16
    // wide and sits at x = 312 halfway through the second.
    const qreal sweepWidth = qMax<qreal>(4, area.width() / 40);
    painter->fillRect(QRectF(phase * (area.width() - sweepWidth), 0, sweepWidth, barsHeight), Qt::white);

    font.setPixelSize(qMax(9, int(area.height() / 16)));
    painter->setFont(font);
    painter->setPen(Qt::white);
    const qreal pad = area.height() / 30;
    // At height 240 the bars end at 172.8 and pad is 8, leaving a band 51.2 high for three
    // 15-pixel lines.
    const QRectF band(pad, barsHeight + pad, area.width() - 2 * pad, area.height() - barsHeight - 2 * pad);
    painter->drawText(band, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("user %1").arg(m_user));
    painter->drawText(band, Qt::AlignLeft | Qt::AlignVCenter, m_cameraName);
    painter->drawText(band, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("frame %1").arg(m_frames));
    painter->drawText(band, Qt::AlignRight | Qt::AlignTop,
                      QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz")));
}

} // namespace plugins::rtc_video
