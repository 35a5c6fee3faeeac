#pragma once

// The painted items of the bar charts (AnimatedVerticalBarChart.qml, AnimatedHorizontalBarChart.qml):
// each draws its part of bar_chart_geometry with QPainter, repainting only when its values, its
// size, the growth or (the column chart) the scroll offset change.
#include "bar_chart_geometry.h"

#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The columns of the column chart. The item is the size of the visible area and paints the
/// slice of the whole chart (`contentWidth` wide) that starts at `contentX`, so its texture never
/// exceeds the screen however many bars there are.
class VerticalBarChartPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    /// ChartData values or {name, value} objects.
    Q_PROPERTY(QVariantList chartData READ chartData WRITE setChartData NOTIFY chartDataChanged)
    /// Growth of the bars and value labels, 0 … 1.
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    /// The width the caller reserves per bar.
    Q_PROPERTY(qreal itemWidth READ itemWidth WRITE setItemWidth NOTIFY contentWidthChanged)
    /// The scroll offset: the chart's x at the item's left edge.
    Q_PROPERTY(qreal contentX READ contentX WRITE setContentX NOTIFY contentXChanged)
    /// The whole chart's width: the scrollable width for a viewport as wide as this item.
    Q_PROPERTY(qreal contentWidth READ contentWidth NOTIFY contentWidthChanged)
public:
    explicit VerticalBarChartPainter(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    [[nodiscard]] QVariantList chartData() const { return m_list; }
    void setChartData(const QVariantList &list);
    [[nodiscard]] qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    [[nodiscard]] qreal itemWidth() const { return m_itemWidth; }
    void setItemWidth(qreal width);
    [[nodiscard]] qreal contentX() const { return m_contentX; }
    void setContentX(qreal x);
    [[nodiscard]] qreal contentWidth() const;

    /// What paint() draws, in the item's coordinates.
    [[nodiscard]] barchart::Geometry geometry() const;

Q_SIGNALS:
    void chartDataChanged();
    void progressChanged();
    void contentXChanged();
    void contentWidthChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QVariantList m_list;
    QList<ChartData> m_data;
    qreal m_progress = 1;
    qreal m_itemWidth = 50;
    qreal m_contentX = 0;
};

/// The column chart's axis labels, painted on the fixed strip; they do not grow.
class YAxisPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList chartData READ chartData WRITE setChartData NOTIFY chartDataChanged)
public:
    explicit YAxisPainter(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    [[nodiscard]] QVariantList chartData() const { return m_list; }
    void setChartData(const QVariantList &list);

Q_SIGNALS:
    void chartDataChanged();

private:
    QVariantList m_list;
    QList<ChartData> m_data;
};

/// The bars, names and values of the horizontal bar chart. By default the item is the whole
/// painting; given a `contentHeight`, it is a slice of a painting that tall, starting at
/// `contentY`, so that a chart of many rows paints only the rows in sight.
class HorizontalBarChartPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList chartData READ chartData WRITE setChartData NOTIFY chartDataChanged)
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    /// Where the bars start; the names are right-aligned in the column before it.
    Q_PROPERTY(qreal labelWidth READ labelWidth WRITE setLabelWidth NOTIFY labelWidthChanged)
    /// Decimals of the value labels.
    Q_PROPERTY(int fractionDigits READ fractionDigits WRITE setFractionDigits NOTIFY fractionDigitsChanged)
    /// The painting's y at the item's top edge.
    Q_PROPERTY(qreal contentY READ contentY WRITE setContentY NOTIFY contentYChanged)
    /// The whole painting's height; 0 (the default): the item's own height.
    Q_PROPERTY(qreal contentHeight READ contentHeight WRITE setContentHeight NOTIFY contentHeightChanged)
public:
    explicit HorizontalBarChartPainter(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    [[nodiscard]] QVariantList chartData() const { return m_list; }
    void setChartData(const QVariantList &list);
    [[nodiscard]] qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    [[nodiscard]] qreal labelWidth() const { return m_labelWidth; }
    void setLabelWidth(qreal width);
    [[nodiscard]] int fractionDigits() const { return m_fractionDigits; }
    void setFractionDigits(int digits);
    [[nodiscard]] qreal contentY() const { return m_contentY; }
    void setContentY(qreal y);
    [[nodiscard]] qreal contentHeight() const { return m_contentHeight; }
    void setContentHeight(qreal height);

    /// What paint() draws, in the item's coordinates.
    [[nodiscard]] barchart::Geometry geometry() const;

Q_SIGNALS:
    void chartDataChanged();
    void progressChanged();
    void labelWidthChanged();
    void fractionDigitsChanged();
    void contentYChanged();
    void contentHeightChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QVariantList m_list;
    QList<ChartData> m_data;
    qreal m_progress = 1;
    qreal m_labelWidth = barchart::kLabelWidth;
    int m_fractionDigits = 0;
    qreal m_contentY = 0;
    qreal m_contentHeight = 0;
};

} // namespace app
