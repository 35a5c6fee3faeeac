#include "bar_chart_geometry.h"

#include "app_theme.h"
#include "utils/common_util.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace app {

QList<ChartData> ChartData::listFrom(const QVariantList &list)
{
    QList<ChartData> data;
    data.reserve(list.size());
    for (const QVariant &entry : list) {
        if (entry.metaType() == QMetaType::fromType<ChartData>()) {
            data.append(entry.value<ChartData>());
        } else if (entry.canConvert<QVariantMap>()) {
            const QVariantMap map = entry.toMap();
            data.append({map.value(QStringLiteral("name")).toString(), map.value(QStringLiteral("value")).toDouble()});
        }
    }
    return data;
}

namespace barchart {

namespace {

constexpr qreal kColumnNameGap = 15;
constexpr qreal kColumnValueGap = 20;
constexpr qreal kAxisLabelWidth = 30;
constexpr qreal kAxisLabelLift = 10;
constexpr int kGridSteps = 5;

/// Dash starts from `from` while below `end`, every kDashPeriod, limited to those reaching into
/// [visibleFrom, visibleTo).
template <typename Emit>
void dashes(qreal from, qreal end, qreal visibleFrom, qreal visibleTo, Emit emit)
{
    qint64 first = 0;
    if (visibleFrom - kDashLength > from)
        first = qint64(std::floor((visibleFrom - kDashLength - from) / kDashPeriod));
    for (qint64 j = first;; ++j) {
        const qreal start = from + qreal(j) * kDashPeriod;
        if (start >= end || start >= visibleTo)
            break;
        if (start + kDashLength > visibleFrom)
            emit(start);
    }
}

} // namespace

double scaleTop(const QList<ChartData> &data)
{
    double max = 0;
    for (const ChartData &item : data)
        max = std::max(max, item.value);
    return std::max(5.0, std::ceil(max / 5) * 5);
}

QString valueLabel(double value, double progress, int fractionDigits)
{
    // QString::number rounds a half away from zero ("2.25" → "2.3"); the C library would round
    // it to even.
    return QString::number(value * progress, 'f', std::max(0, fractionDigits));
}

QString barLabel(const QString &name)
{
    QString label = name.trimmed();
    if (label.size() > 12)
        label = label.left(12) + QStringLiteral("...");
    label.remove(QLatin1Char(' '));
    return label;
}

qreal columnChartWidth(qsizetype count, qreal width, qreal itemWidth)
{
    if (count <= 0)
        return width;
    // The last name box ends at the last bar's middle + half a slot: 35 + 62·n + 11.
    const qreal n = qreal(count);
    return std::max({width, itemWidth * n, kAxisWidth + kColumnSlot * n + kBarThickness / 2});
}

Geometry columnChart(const QList<ChartData> &data, QSizeF size, double progress, qreal visibleFrom, qreal visibleTo)
{
    const qreal base = size.height() - kNameRoom;
    const qreal span = 0.9 * base;
    if (data.isEmpty() || !(span > 0))
        return {};
    Geometry geometry;
    geometry.top = scaleTop(data);
    for (qsizetype i = 0; i < data.size(); ++i) {
        const qreal x = kAxisWidth + (qreal(i) + 0.5) * kColumnSlot;
        const qreal middle = x + kBarThickness / 2;
        if (middle + kColumnSlot / 2 <= visibleFrom)
            continue;
        if (middle - kColumnSlot / 2 >= visibleTo)
            break;
        const qreal length = data[i].value / geometry.top * span * progress;
        Bar bar;
        bar.rect = QRectF(x, base - length, kBarThickness, length);
        bar.radius = kBarThickness / 2;
        bar.gradientStart = QPointF(x, base);
        bar.gradientEnd = QPointF(x, base - length);
        bar.value = {QRectF(x - kBarThickness / 2, base - length - kColumnValueGap, 2 * kBarThickness, kLineHeight),
                     valueLabel(data[i].value, progress, 0), Qt::AlignHCenter, kValueColor};
        // The name wraps in its slot (bounded to one line's worth of characters, more than the
        // slot holds), as many lines as the room under the base line holds, the last ending in
        // "…" when the name goes on.
        bar.name = {QRectF(middle - kColumnSlot / 2, base + kColumnNameGap, kColumnSlot, kNameRoom - kColumnNameGap),
                    CommonUtil::oneLine(data[i].name),
                    Qt::AlignHCenter,
                    kTintColor,
                    true,
                    0};
        geometry.bars.append(bar);
    }
    for (int k = 0;; ++k) {
        const qreal y = base - span / kGridSteps * k;
        if (y < 0)
            break;
        dashes(kAxisWidth, size.width(), visibleFrom, visibleTo,
               [&](qreal x) { geometry.dashes.append(QLineF(x, y, x + kDashLength, y)); });
    }
    return geometry;
}

Geometry axisLabels(const QList<ChartData> &data, qreal height)
{
    const qreal base = height - kNameRoom;
    const qreal span = 0.9 * base;
    if (data.isEmpty() || !(span > 0))
        return {};
    Geometry geometry;
    geometry.top = scaleTop(data);
    for (int k = 0; k <= kGridSteps; ++k) {
        const qreal y = base - span / kGridSteps * k - kAxisLabelLift;
        geometry.labels.append({QRectF(0, y, kAxisLabelWidth, kLineHeight),
                                QString::number(geometry.top / kGridSteps * k, 'f', 0), Qt::AlignRight, kTintColor});
    }
    return geometry;
}

Geometry barChart(const QList<ChartData> &data, QSizeF size, double progress, int fractionDigits, qreal labelWidth,
                  qreal visibleFrom, qreal visibleTo)
{
    const qreal span = 0.85 * (size.width() - labelWidth);
    if (data.isEmpty() || !(span > 0))
        return {};
    Geometry geometry;
    geometry.top = scaleTop(data);
    // Row i's band runs from its bar's top − 11 to its top + 33; it holds the bar and both labels.
    constexpr qreal kFirstTop = 12.5;
    constexpr qreal kBandAbove = (kRowPitch - kBarThickness) / 2;
    qsizetype first = 0;
    if (visibleFrom > kFirstTop + kRowPitch - kBandAbove)
        first = qsizetype(std::floor((visibleFrom - kFirstTop - kRowPitch + kBandAbove) / kRowPitch));
    for (qsizetype i = first; i < data.size(); ++i) {
        const qreal y = kFirstTop + kRowPitch * qreal(i);
        if (y - kBandAbove >= visibleTo)
            break;
        if (y - kBandAbove + kRowPitch <= visibleFrom)
            continue;
        const qreal length = data[i].value / geometry.top * span * progress;
        Bar bar;
        bar.rect = QRectF(labelWidth, y, length, kBarThickness);
        bar.gradientStart = QPointF(labelWidth, y);
        bar.gradientEnd = QPointF(labelWidth + length, y);
        bar.value = {QRectF(labelWidth + length + 5, y + 5, size.width() - length, kLineHeight),
                     valueLabel(data[i].value, progress, fractionDigits), Qt::AlignLeft, kValueColor};
        const QString label = barLabel(data[i].name);
        // Two lines, even of glyphs taller than kLineHeight: the box reaches to the next row's box.
        bar.name = {QRectF(0, label.size() <= 6 ? y + 4 : y - 2, labelWidth - 5, kRowPitch - 6),
                    label,
                    Qt::AlignRight,
                    kTintColor,
                    true,
                    2};
        geometry.bars.append(bar);
    }
    for (int k = 0;; ++k) {
        const qreal x = labelWidth + span / kGridSteps * k;
        if (x > size.width())
            break;
        // The pen's square caps reach half a point past each end of a dash.
        dashes(0, size.height(), visibleFrom - 0.5, visibleTo + 0.5,
               [&](qreal y) { geometry.dashes.append(QLineF(x, y, x, y + kDashLength)); });
    }
    return geometry;
}

void Geometry::translate(QPointF offset)
{
    for (Bar &bar : bars) {
        bar.rect.translate(offset);
        bar.gradientStart += offset;
        bar.gradientEnd += offset;
        bar.value.box.translate(offset);
        bar.name.box.translate(offset);
    }
    for (QLineF &dash : dashes)
        dash.translate(offset);
    for (TextBox &label : labels)
        label.box.translate(offset);
}

QFont chartFont()
{
    QFont font(AppTheme::kFontFamily);
    font.setPixelSize(int(kFontPixelSize));
    return font;
}

namespace {

/// How far the glyphs of a laid-out line reach above and below its baseline.
struct InkReach
{
    qreal above = 0;
    qreal below = 0;
};

InkReach inkReach(const QTextLine &line)
{
    InkReach reach;
    const qreal baseline = line.y() + line.ascent();
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype g = 0; g < glyphs.size(); ++g) {
            const QRectF ink = raw.boundingRect(glyphs[g]).translated(positions[g]);
            if (ink.isEmpty())
                continue;
            reach.above = std::max(reach.above, baseline - ink.top());
            reach.below = std::max(reach.below, ink.bottom() - baseline);
        }
    }
    return reach;
}

/// Lays `text` out in `layout`: lines from the box's top, each broken at the box's width when
/// the text wraps, as many as the box's height holds, no more than `maxLines`; a text that needs
/// more ends its last line in "…". Lines are kLineHeight apart unless the glyphs of this text
/// (a fallback font's, say) are taller: then one point more than the glyphs, so that no line is
/// drawn over the next.
void layOut(QTextLayout &layout, const TextBox &text, const QFont &font)
{
    QTextOption option(text.alignment);
    option.setWrapMode(text.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setFont(font);
    layout.setTextOption(option);
    const auto lines = [&](const QString &shown, int limit, qreal first, qreal pitch) {
        layout.setText(shown);
        layout.beginLayout();
        for (int index = 0; index < limit; ++index) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(text.box.width());
            line.setPosition(QPointF(0, first + pitch * index - line.ascent()));
        }
        layout.endLayout();
    };
    int most = 1;
    if (text.wrap) {
        most = std::max(1, int(std::floor(text.box.height() / kLineHeight + 1e-9)));
        if (text.maxLines > 0)
            most = std::min(most, text.maxLines);
    }
    // The glyphs placed in a line of kLineHeight as the font's ascent and descent share it,
    // lower when they reach higher.
    const QFontMetricsF metrics(font);
    qreal first = kLineHeight * metrics.ascent() / (metrics.ascent() + metrics.descent());
    lines(text.text, most, first, kLineHeight);
    InkReach reach;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const InkReach line = inkReach(layout.lineAt(i));
        reach.above = std::max(reach.above, line.above);
        reach.below = std::max(reach.below, line.below);
    }
    first = std::max(first, reach.above);
    const qreal pitch = std::max(kLineHeight, reach.above + reach.below + 1);
    const int fit = text.wrap ? std::clamp(
                        1 + int(std::floor((text.box.height() - first - reach.below) / pitch + 1e-9)), 1, most)
                              : 1;
    lines(text.text, fit, first, pitch);
    if (layout.lineCount() == 0)
        return;
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    if (last.textStart() + last.textLength() >= text.text.size())
        return;
    // The last line again, as much of the rest as fits before "…" (a point to spare, so that the
    // line does not break before the mark).
    lines(text.text.left(last.textStart())
              + metrics.elidedText(text.text.mid(last.textStart()), Qt::ElideRight, text.box.width() - 1),
          fit, first, pitch);
}

} // namespace

QList<TextLine> textLines(const TextBox &text, const QFont &font)
{
    QList<TextLine> lines;
    if (text.text.isEmpty())
        return lines;
    QTextLayout layout;
    layOut(layout, text, font);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const qreal baseline = line.y() + line.ascent();
        const InkReach reach = inkReach(line);
        const QRectF advance(line.naturalTextRect().left(), baseline - reach.above, line.naturalTextWidth(),
                             reach.above + reach.below);
        lines.append({layout.text().mid(line.textStart(), line.textLength()), advance.translated(text.box.topLeft())});
    }
    return lines;
}

void paintText(QPainter &painter, const TextBox &text, const QFont &font)
{
    if (text.text.isEmpty())
        return;
    QTextLayout layout;
    layOut(layout, text, font);
    painter.setPen(QColor::fromRgba(text.color));
    layout.draw(&painter, text.box.topLeft());
}

void paint(QPainter &painter, const Geometry &geometry)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const Bar &bar : geometry.bars) {
        if (bar.rect.width() <= 0 || bar.rect.height() <= 0)
            continue;
        QLinearGradient gradient(bar.gradientStart, bar.gradientEnd);
        gradient.setColorAt(0, QColor::fromRgba(kBarStartColor));
        gradient.setColorAt(1, QColor::fromRgba(kBarEndColor));
        painter.setBrush(gradient);
        const qreal radius = std::min({bar.radius, bar.rect.width() / 2, bar.rect.height() / 2});
        if (radius > 0)
            painter.drawRoundedRect(bar.rect, radius, radius);
        else
            painter.drawRect(bar.rect);
    }
    painter.setBrush(Qt::NoBrush);
    const QFont font = chartFont();
    for (const Bar &bar : geometry.bars) {
        paintText(painter, bar.value, font);
        paintText(painter, bar.name, font);
    }
    for (const TextBox &label : geometry.labels)
        paintText(painter, label, font);
    if (!geometry.dashes.isEmpty()) {
        painter.setPen(QPen(QColor::fromRgba(kGridColor), 1));
        painter.drawLines(geometry.dashes.constData(), int(geometry.dashes.size()));
    }
}

} // namespace barchart
} // namespace app
