/*
 * Turns property changes of three Qt Quick items into repaints. Each setter stores a value that
 * differs from the old one, emits the change signal and calls update(), which only schedules
 * paint(). No geometry is cached: paint() derives it afresh from the current fields and hands it
 * to barchart::paint. The two bar painters request just the slice in sight, in the whole chart's
 * coordinates, then shift it to their own origin.
 */
#include "bar_chart_painters.h"

#include <QPainter>

namespace app {

namespace {

/// Stores `list` and its entries; false when it is the list already stored.
bool assignData(QVariantList &stored, QList<ChartData> &data, const QVariantList &list)
{
    // An equal list leaves both copies untouched, so the parsed entries stay in step with the
    // stored list.
    if (list == stored)
        return false;
    stored = list;
    data = ChartData::listFrom(list);
    return true;
}

template <typename T>
bool assign(T &field, T value)
{
    // The comparison is exact, so the smallest step of an animation counts as a change; a NaN
    // never equals itself and is reported as new each time.
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

VerticalBarChartPainter::VerticalBarChartPainter(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

void VerticalBarChartPainter::setChartData(const QVariantList &list)
{
    if (!assignData(m_list, m_data, list))
        return;
    Q_EMIT chartDataChanged();
    // The width depends on the number of entries, so this follows the update of m_data and
    // handlers read the new width.
    Q_EMIT contentWidthChanged();
    update();
}

void VerticalBarChartPainter::setProgress(qreal progress)
{
    if (!assign(m_progress, progress))
        return;
    Q_EMIT progressChanged();
    update();
}

void VerticalBarChartPainter::setItemWidth(qreal width)
{
    if (!assign(m_itemWidth, width))
        return;
    // This signal notifies for both itemWidth and contentWidth.
    Q_EMIT contentWidthChanged();
    update();
}

void VerticalBarChartPainter::setContentX(qreal x)
{
    if (!assign(m_contentX, x))
        return;
    Q_EMIT contentXChanged();
    update();
}

qreal VerticalBarChartPainter::contentWidth() const
{
    return barchart::columnChartWidth(m_data.size(), width(), m_itemWidth);
}

void VerticalBarChartPainter::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        Q_EMIT contentWidthChanged();
}

barchart::Geometry VerticalBarChartPainter::geometry() const
{
    // With m_contentX 100 and a width of 300, the range is 100 to 400; the second bar, at x 128,
    // ends up at 28 after the shift.
    barchart::Geometry geometry = barchart::columnChart(m_data, QSizeF(contentWidth(), height()), m_progress,
                                                        m_contentX, m_contentX + width());
    geometry.translate(QPointF(-m_contentX, 0));
    return geometry;
}

void VerticalBarChartPainter::paint(QPainter *painter)
{
    barchart::paint(*painter, geometry());
}

YAxisPainter::YAxisPainter(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

void YAxisPainter::setChartData(const QVariantList &list)
{
    if (!assignData(m_list, m_data, list))
        return;
    Q_EMIT chartDataChanged();
    update();
}

void YAxisPainter::paint(QPainter *painter)
{
    // The height has to equal the column chart's for the labels to line up with its grid lines, as
    // both derive their base line from it.
    barchart::paint(*painter, barchart::axisLabels(m_data, height()));
}

HorizontalBarChartPainter::HorizontalBarChartPainter(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

void HorizontalBarChartPainter::setChartData(const QVariantList &list)
{
    if (!assignData(m_list, m_data, list))
        return;
    Q_EMIT chartDataChanged();
    update();
}

void HorizontalBarChartPainter::setProgress(qreal progress)
{
    if (!assign(m_progress, progress))
        return;
    Q_EMIT progressChanged();
    update();
}

void HorizontalBarChartPainter::setLabelWidth(qreal width)
{
    if (!assign(m_labelWidth, width))
        return;
    Q_EMIT labelWidthChanged();
    update();
}

void HorizontalBarChartPainter::setFractionDigits(int digits)
{
    if (!assign(m_fractionDigits, digits))
        return;
    Q_EMIT fractionDigitsChanged();
    update();
}

void HorizontalBarChartPainter::setContentY(qreal y)
{
    if (!assign(m_contentY, y))
        return;
    Q_EMIT contentYChanged();
    update();
}

void HorizontalBarChartPainter::setContentHeight(qreal height)
{
    if (!assign(m_contentHeight, height))
        return;
    Q_EMIT contentHeightChanged();
    update();
}

void HorizontalBarChartPainter::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A slice that grows or shrinks shows other rows.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

barchart::Geometry HorizontalBarChartPainter::geometry() const
{
    // This height only limits how far the grid dashes run; the rows listed depend on the data and
    // the visible range.
    const qreal paintingHeight = m_contentHeight > 0 ? m_contentHeight : height();
    barchart::Geometry geometry = barchart::barChart(m_data, QSizeF(width(), paintingHeight), m_progress,
                                                     m_fractionDigits, m_labelWidth, m_contentY, m_contentY + height());
    geometry.translate(QPointF(0, -m_contentY));
    return geometry;
}

void HorizontalBarChartPainter::paint(QPainter *painter)
{
    barchart::paint(*painter, geometry());
}

} // namespace app
