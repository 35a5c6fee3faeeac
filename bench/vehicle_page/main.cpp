// The vehicle page's marker build: three "发" bubbles drawn, encoded and handed back per load,
// as every load of the page does (nothing is cached), timed from the request to the last PNG.
// Run by bench/vehicle_page.sh.
//   vehicle_page_bench [--rounds N]
#include "widgets/map_image_util.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>

#include <algorithm>
#include <optional>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    int rounds = 50;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds"))
            rounds = std::max(1, args[i + 1].toInt());
    }
    QList<app::CustomMarkerViewModel> bubbles;
    for (int i = 0; i < 3; ++i)
        bubbles.append(
            {QColor::fromRgba(0xFFFF9800), QStringLiteral("发"), std::nullopt, QColor(Qt::transparent), std::nullopt});

    QTextStream out(stdout);
    out << "case\trounds\tmean ms\tworst ms\n";
    for (const qreal ratio : {2.0, 3.0}) {
        double total = 0;
        double worst = 0;
        for (int r = 0; r < rounds; ++r) {
            QElapsedTimer timer;
            timer.start();
            bool done = false;
            QObject context;
            app::MapImageUtil::getImagesWithConfig(
                bubbles, &context, [&](const auto &) { done = true; },
                [ratio](const app::CustomMarkerViewModel &m, QObject *c, app::MapImageUtil::ImageDone d) {
                    app::MapImageUtil::genImage(m, c, std::move(d), ratio);
                });
            while (!done)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            total += ms;
            worst = std::max(worst, ms);
        }
        out << "3 bubbles @" << ratio << "x\t" << rounds << '\t' << QString::number(total / rounds, 'f', 2) << '\t'
            << QString::number(worst, 'f', 2) << '\n';
    }
    return 0;
}
