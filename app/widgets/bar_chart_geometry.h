#pragma once

// The bar charts' drawing as data: every rectangle, gradient, text box and dash segment that the
// painters draw, computed from the chart's values, its painting size and the growth `progress`
// (0 … 1). The painters only walk these lists.
#include <QColor>
#include <QLineF>
#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariantList>

#include <limits>

class QFont;
class QPainter;

namespace app {

/// One bar of the charts: its label and its value.
class ChartData
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double value MEMBER value)
public:
    QString name;
    double value = 0;

    /// The entries of a list handed over from QML: ChartData values, or objects with "name" and
    /// "value" ({name: "A站", value: 3}). Other entries are skipped.
    [[nodiscard]] static QList<ChartData> listFrom(const QVariantList &list);
    friend bool operator==(const ChartData &, const ChartData &) = default;
};

namespace barchart {

/// Names, axis labels and (at alpha 0x66) the grid.
inline constexpr QRgb kTintColor = 0xff7b9cf9;
inline constexpr QRgb kGridColor = 0x667b9cf9;
inline constexpr QRgb kValueColor = 0xff44cbf1;
/// The bars' gradient: from the base of a bar to its end.
inline constexpr QRgb kBarStartColor = 0xff0855f2;
inline constexpr QRgb kBarEndColor = 0xff4fe1fe;
/// The y-axis strip and the bar chart's area.
inline constexpr QRgb kBackgroundColor = 0xff0d2366;

/// Text: 14 pixels, every line 14 high (line height 1.0).
inline constexpr qreal kFontPixelSize = 14;
inline constexpr qreal kLineHeight = 14;
/// Dashes of the grid: 5 long, one every 10.
inline constexpr qreal kDashLength = 5;
inline constexpr qreal kDashPeriod = 10;

/// Column chart: the strip on the left, one bar slot every 62, bars 22 wide with round ends.
inline constexpr qreal kAxisWidth = 35;
inline constexpr qreal kColumnSlot = 62;
inline constexpr qreal kBarThickness = 22;
inline constexpr qreal kNameRoom = 50;
/// Bar chart: the label column, one bar every 44.
inline constexpr qreal kLabelWidth = 100;
inline constexpr qreal kRowPitch = 44;

/// A text drawn in a box: lines of kLineHeight (more for taller glyphs) from the box's top,
/// broken at the box's width when `wrap`, as many as the box's height holds and at most
/// `maxLines` of them (0: no limit but the box's); a text cut short ends in "…".
struct TextBox
{
    QRectF box;
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft;
    QRgb color = kTintColor;
    bool wrap = false;
    int maxLines = 1;
    friend bool operator==(const TextBox &, const TextBox &) = default;
};

/// One bar: its rectangle, corner radius, the gradient's two ends and its labels.
struct Bar
{
    QRectF rect;
    qreal radius = 0;
    QPointF gradientStart; ///< kBarStartColor here
    QPointF gradientEnd;   ///< kBarEndColor here
    TextBox value;
    TextBox name;
};

/// Everything one painter draws, in the painting's coordinates.
struct Geometry
{
    double top = 0; ///< the scale's top (0 when nothing is drawn)
    QList<Bar> bars;
    /// Grid dashes, each one segment drawn with a 1-wide pen in kGridColor.
    QList<QLineF> dashes;
    /// Axis labels (the y-axis strip).
    QList<TextBox> labels;
    [[nodiscard]] bool isEmpty() const { return bars.isEmpty() && dashes.isEmpty() && labels.isEmpty(); }
    /// Moves everything by `offset` (into an item that shows a slice of the painting).
    void translate(QPointF offset);
};

/// The scale's top: the largest value rounded up to a multiple of 5, at least 5.
[[nodiscard]] double scaleTop(const QList<ChartData> &data);

/// `value` × `progress` with `fractionDigits` decimals, a half rounded up ("2.25" → "2.3").
[[nodiscard]] QString valueLabel(double value, double progress, int fractionDigits);

/// The bar chart's label of `name`: trimmed, cut to 12 characters + "..." when longer, then every
/// space removed.
[[nodiscard]] QString barLabel(const QString &name);

/// The column chart's scrollable width for `count` bars in a space `width` wide: wide enough for
/// the caller's `itemWidth` per bar and for the last bar's name box (62 per bar + 46).
[[nodiscard]] qreal columnChartWidth(qsizetype count, qreal width, qreal itemWidth = 50);

/// The column chart painted on `size` (its whole scrollable width × its height): bars standing
/// on the line 50 above the bottom, value labels above, names below, dashed horizontal grid.
/// Only what reaches into [visibleFrom, visibleTo) is listed. Nothing for empty data or a height
/// of 50 or less.
[[nodiscard]] Geometry columnChart(const QList<ChartData> &data, QSizeF size, double progress, qreal visibleFrom = 0,
                                   qreal visibleTo = std::numeric_limits<qreal>::infinity());

/// The y-axis strip of the column chart, `height` high: six labels from 0 to the top, each 10
/// above its grid line. They do not grow. Nothing for empty data or a height of 50 or less.
[[nodiscard]] Geometry axisLabels(const QList<ChartData> &data, qreal height);

/// The bar chart painted on `size`: one square-ended bar per row right of the label column,
/// value after the bar, name in the column, dashed vertical grid. Only the rows whose 44-point
/// band (the bar's middle ± 22) and the dashes that reach into [visibleFrom, visibleTo) are
/// listed (a dash with its pen's caps). Nothing for empty data or a width of `labelWidth` or less.
[[nodiscard]] Geometry barChart(const QList<ChartData> &data, QSizeF size, double progress, int fractionDigits,
                                qreal labelWidth = kLabelWidth, qreal visibleFrom = 0,
                                qreal visibleTo = std::numeric_limits<qreal>::infinity());

/// The font of every chart text: "HmRegular", 14 pixels.
[[nodiscard]] QFont chartFont();

/// Draws `geometry` (dashes, bars with their gradients, texts) with `painter`.
void paint(QPainter &painter, const Geometry &geometry);

/// One line of a text box as drawn: its text and its place: across, the advance of its glyphs;
/// down, as far as its glyphs' outlines reach above and below its baseline.
struct TextLine
{
    QString text;
    QRectF rect;
};

/// The lines `text` is drawn as with `font`, in the painting's coordinates.
[[nodiscard]] QList<TextLine> textLines(const TextBox &text, const QFont &font);

/// Draws one text box.
void paintText(QPainter &painter, const TextBox &text, const QFont &font);

} // namespace barchart
} // namespace app

Q_DECLARE_METATYPE(app::ChartData)
