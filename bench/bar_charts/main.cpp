// What one frame of the bar charts costs to paint: the drawing computed and painted into an
// image the size of the painted item, as the item's paint() does, for every frame of the 1 s
// growth (60 frames) and of a fling across the whole column chart. Run by bench/bar_charts.sh.
//   bar_charts_bench [--rounds N] [--shots DIR]
// With --shots, one frame of each chart at pixel ratio 3 is also saved to DIR for a look.
#include "app_theme.h"
#include "widgets/bar_chart_geometry.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <functional>

using app::ChartData;
namespace bc = app::barchart;

namespace {

// Also the divisor that turns a frame number into growth progress: frame 30 gives 0.5.
constexpr int kFrames = 60;

QList<ChartData> stations(int count)
{
    QList<ChartData> data;
    // The values are spread but the same on every run, which keeps timings comparable: the first
    // three are 0.4, 14.4 and 5.4, and all lie between 0.4 and 22.4.
    for (int i = 0; i < count; ++i)
        data.append({QStringLiteral("第%1号配送站点").arg(i + 1), double((i * 37) % 23) + 0.4});
    return data;
}

struct Figures
{
    double meanMs = 0;
    double worstMs = 0;
};

/// Times `frame(i)` painting into a fresh image of `size` at `ratio`, for i in [0, kFrames).
Figures measure(QSize size, qreal ratio, int rounds, const std::function<void(QPainter &, int)> &frame)
{
    // The buffer is sized in device pixels, while the ratio set on it lets callbacks paint in
    // logical units: 359 at ratio 3 is 1077 pixels. It is allocated once, outside the timed part.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    Figures figures;
    int count = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i <= kFrames; ++i) {
            // The timed span covers clearing the image, setting up the painter, the callback and
            // ending the painter. The callbacks compute their drawing inside it, so layout cost is
            // counted along with painting. A new painter per frame also drops any translation the
            // previous callback left behind.
            QElapsedTimer timer;
            timer.start();
            image.fill(Qt::transparent);
            QPainter painter(&image);
            frame(painter, i);
            painter.end();
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            figures.meanMs += ms;
            figures.worstMs = std::max(figures.worstMs, ms);
            ++count;
        }
    }
    // meanMs holds the running sum until this point. main() passes at least one round, so count is
    // not zero here.
    figures.meanMs /= count;
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    app::AppTheme::installFontSubstitution();
    int rounds = 5;
    const QStringList args = application.arguments();
    // The option counts only when a value follows it; otherwise the default of 5 stays. Text that
    // is not a number converts to 0 and is raised to one round.
    if (const qsizetype at = args.indexOf(QStringLiteral("--rounds")); at >= 0 && at + 1 < args.size())
        rounds = std::max(1, args.at(at + 1).toInt());

    if (const qsizetype at = args.indexOf(QStringLiteral("--shots")); at >= 0 && at + 1 < args.size()) {
        const QString dir = args.at(at + 1);
        const QList<ChartData> data = stations(12);
        // Unlike the timed frames, which start transparent, a shot starts on the chart's
        // background colour so that the saved picture can be viewed by itself.
        const auto shot = [&](QSize size, const QString &name, const std::function<void(QPainter &)> &draw) {
            QImage image(size * 3, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(3);
            image.fill(QColor::fromRgba(bc::kBackgroundColor));
            QPainter painter(&image);
            draw(painter);
            painter.end();
            image.save(dir + QLatin1Char('/') + name);
        };
        const qreal width = bc::columnChartWidth(data.size(), 359);
        shot(QSize(359, 359), QStringLiteral("column@3x.png"), [&](QPainter &painter) {
            // Shows the right-hand end of the chart. The shift and the range given to
            // columnChart() must describe the same window: for a content width of 600, the painter
            // moves left by 241 and the range is 241 to 600.
            painter.translate(-(width - 359), 0);
            bc::paint(painter, bc::columnChart(data, QSizeF(width, 359), 1, width - 359, width));
            // The axis does not scroll with the columns. The shift is undone, a strip 35 wide is
            // painted over the columns beneath it, and the labels go on top.
            painter.resetTransform();
            painter.fillRect(QRectF(0, 0, 35, 359), QColor::fromRgba(bc::kBackgroundColor));
            bc::paint(painter, bc::axisLabels(data, 359));
        });
        // The first four bars at half growth, with 44 units of height for each bar.
        shot(QSize(359, 44 * 4), QStringLiteral("bar@3x.png"),
             [&](QPainter &painter) { bc::paint(painter, bc::barChart(data.mid(0, 4), QSizeF(359, 44 * 4), 0.5, 1)); });
    }

    QTextStream out(stdout);
    const QSize column(359, 359); // the statistics page's square on a 375 screen
    out << "chart\titems\tratio\tframes\tmean ms\tworst ms\n";
    // Each pair of item count and ratio prints a column, an axis and a bar row, and 60 items add a
    // fling row, which makes 14 rows in all.
    for (const int items : {10, 60}) {
        const QList<ChartData> data = stations(items);
        const qreal contentWidth = bc::columnChartWidth(items, column.width());
        for (const qreal ratio : {1.0, 3.0}) {
            // The drawing has the full content width, but the range passed is only the first
            // screenful, as in a chart that has not been scrolled.
            const Figures growth = measure(column, ratio, rounds, [&](QPainter &painter, int i) {
                bc::paint(painter, bc::columnChart(data, QSizeF(contentWidth, column.height()), double(i) / kFrames, 0,
                                                   column.width()));
            });
            out << "column\t" << items << '\t' << ratio << "\tgrowth\t" << growth.meanMs << '\t' << growth.worstMs
                << '\n';
            // The callback ignores the frame number, so every frame repeats the same work. The
            // width matches the axis strip in the saved shot.
            const Figures axis = measure(QSize(35, column.height()), ratio, rounds, [&](QPainter &painter, int) {
                bc::paint(painter, bc::axisLabels(data, column.height()));
            });
            out << "axis\t" << items << '\t' << ratio << "\tgrowth\t" << axis.meanMs << '\t' << axis.worstMs << '\n';
            if (items == 60) {
                const qreal end = contentWidth - column.width();
                const Figures fling = measure(column, ratio, rounds, [&](QPainter &painter, int i) {
                    // The offset grows evenly with the frame number. The range handed to
                    // columnChart() moves with the translation; if the two differed, the columns
                    // drawn would not be the ones inside the image.
                    const qreal x = end * i / kFrames;
                    painter.translate(-x, 0);
                    bc::paint(painter,
                              bc::columnChart(data, QSizeF(contentWidth, column.height()), 1, x, x + column.width()));
                });
                out << "column\t" << items << '\t' << ratio << "\tfling\t" << fling.meanMs << '\t' << fling.worstMs
                    << '\n';
            }
            // The image grows with the data here, unlike the fixed column square: 60 bars make it
            // 2640 units high, or 7920 pixels at ratio 3. Bar times therefore include clearing and
            // painting the whole list, not one screenful.
            const QSize bars(359, 44 * items);
            const Figures barGrowth = measure(bars, ratio, rounds, [&](QPainter &painter, int i) {
                bc::paint(painter, bc::barChart(data, bars, double(i) / kFrames, 1));
            });
            out << "bar\t" << items << '\t' << ratio << "\tgrowth\t" << barGrowth.meanMs << '\t' << barGrowth.worstMs
                << '\n';
        }
    }
    return 0;
}
