/*
 * Paints one row's piece of a vertical timeline from four properties. Each setter returns early on
 * an unchanged value; otherwise it emits the shared changed signal and calls update(), which
 * schedules the repaint.
 */
#include "modules/delivery_detail/views/timeline_dot.h"

#include <QPainter>

namespace app {

TimelineDot::TimelineDot(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void TimelineDot::setFirst(bool first)
{
    if (first == m_first)
        return;
    m_first = first;
    Q_EMIT changed();
    update();
}

void TimelineDot::setLast(bool last)
{
    if (last == m_last)
        return;
    m_last = last;
    Q_EMIT changed();
    update();
}

void TimelineDot::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT changed();
    update();
}

void TimelineDot::setDotCentre(qreal y)
{
    // The comparison is relative, so a move between 0 and another value always counts as a change.
    if (qFuzzyCompare(y, m_dotCentre))
        return;
    m_dotCentre = y;
    Q_EMIT changed();
    update();
}

void TimelineDot::paint(QPainter *painter)
{
    const qreal x = width() / 2;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    // With width 20, height 40 and the centre at 10, both lines span x 9 to 11, one from y 0 to
    // 10, the other from 10 to 40.
    if (hasLineAbove())
        painter->drawRect(QRectF(x - kLineWidth / 2, 0, kLineWidth, m_dotCentre));
    if (hasLineBelow())
        painter->drawRect(QRectF(x - kLineWidth / 2, m_dotCentre, kLineWidth, height() - m_dotCentre));
    painter->drawEllipse(QPointF(x, m_dotCentre), kDotRadius, kDotRadius);
}

} // namespace app
