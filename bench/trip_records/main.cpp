// The vehicle manager's trip pages under load (figures in bench/trip_records/README.md):
//   trip_records_bench records [--pages 50]     the records page scrolled at a steady speed while a
//                                               page of 20 trips is appended each time the list
//                                               reaches its end, up to 50 pages: frame times, the
//                                               cost of each append, resident memory
//   trip_records_bench chart [--stations 300] [--view 1] [--shots DIR]   the statistics page given
//                                               a year's counts for that many stops: time from the
//                                               reply to the first frame with the chart, frame times
//                                               of the 1 s bar animation, resident memory; for the
//                                               bar charts (views 1, 2) then frame times of scrolling
//                                               the list to its end, and with --shots the window
//                                               saved as PNG at the top, the middle and the end
#include "modules/statistical_chart/controllers/statistical_chart_controller.h"
#include "modules/travel_record/controllers/travel_record_controller.h"
#include "env/env.h"
#include "toolkit/binding.h"

#include "../frame_stats.h"

#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

using bench::FrameTimer;
using bench::residentMiB;

namespace {

/// Page `page` of 20 trips as the server sends them: one to four stops, arrived or not.
QList<app::Record> tripPage(int page)
{
    static const char *const kStops[] = {"望京SOHO T1", "阜通地铁站", "方恒购物中心", "望京医院",   "南湖东园",
                                         "利泽西园",    "花家地北里", "湖光中街",     "望京科技园", "大西洋新城"};
    QList<app::Record> records;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (int i = 0; i < 20; ++i) {
        // n numbers the trips across pages (page 2 starts at 40), so ids, times and the other
        // values derived from it run on from one page to the next instead of starting over.
        const int n = page * 20 + i;
        QJsonArray stops;
        // The stop count cycles through 1 to 4 with n, and only a fourth stop (s == 3) has
        // arriveTime 0. Trip 7 gets four stops, named by entries 7, 8, 9 and 0 of kStops; the
        // first three arrive at now - 4200, now - 3900 and now - 3600 seconds.
        for (int s = 0; s < 1 + n % 4; ++s)
            stops.append(QJsonObject{{"id", s + 1},
                                     {"name", QString::fromUtf8(kStops[(n + s) % 10])},
                                     {"arriveTime", s == 3 ? 0 : now - n * 600 + s * 300}});
        records.append(app::Record::fromJson(
            QJsonObject{{"id", 1000000 + n},
                        {"createTime", now - n * 600},
                        {"vehicleName", QStringLiteral("无人车%1").arg(1 + n % 9, 2, 10, QLatin1Char('0'))},
                        {"status", n % 3},
                        {"distanceKm", 1.25 + n % 7},
                        {"driveSeconds", 600 + n % 3000},
                        {"speed", 11.5},
                        {"batteryConsume", 3 + n % 5},
                        {"travelStations", stops}}));
    }
    return records;
}

// Creates the QML page at `qml` and shows it in `window` at phone size. The result is null, with
// the component's error on stderr, when no item could be created; callers must check it. They
// declare it after the window and the controller, so that it is destroyed before both.
std::unique_ptr<QQuickItem> page(QQuickWindow &window, const char *qml, QObject *controller)
{
    QQmlComponent component(toolkit::Binding::ensureInitialized().qmlEngine(), QUrl(QString::fromLatin1(qml)));
    // The controller goes in as an initial property, so the page's bindings find it when they are
    // first evaluated; setting it after creation would let them run once without it.
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(controller)}})));
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return item;
    }
    // This sets the visual parent only. The window draws the item but does not own it; the
    // returned pointer still deletes it.
    item->setParentItem(window.contentItem());
    item->setSize(QSizeF(375, 812));
    return item;
}

// Drives the scroll from a timer: each tick either moves the list one step or, at its end, appends
// the next page; once `pages` pages are loaded and scrolled through, the tick prints the figures
// and quits. Returns 1 if the page could not be created, otherwise the event loop's exit code.
int records(int pages)
{
    QQuickWindow window;
    window.resize(375, 812);
    app::TravelRecordController controller; // never initialised: no request, the bench feeds it
    auto item = page(window, "qrc:/qt/qml/App/modules/travel_record/views/TravelRecordView.qml", &controller);
    if (!item)
        return 1;
    auto *list = item->findChild<QQuickItem *>(QStringLiteral("recordList"));
    controller.cards()->reset(tripPage(0));
    window.show();
    const double before = residentMiB();

    static FrameTimer *timer = nullptr;
    timer = new FrameTimer(&window);
    static QList<double> appends;
    // Page 0 is already in the list, so `loaded` is both the number of pages shown and the index
    // of the next one to build.
    static int loaded = 1;
    auto *tick = new QTimer(&window);
    // 40 points every 16 ms is nominally 2500 points a second.
    tick->setInterval(16);
    QObject::connect(tick, &QTimer::timeout, [&, tick, list, pages, before] {
        QElapsedTimer work;
        work.start();
        // Worked out anew on every tick, because each append makes the content longer.
        const qreal end = list->property("contentHeight").toReal() - list->height();
        const qreal y = list->property("contentY").toReal();
        if (y >= end - 1) {
            if (loaded == pages) {
                tick->stop();
                // Leaves the first entry recorded since the scroll began out of the printed
                // figures.
                timer->frames.removeFirst();
                timer->print((QStringLiteral("records scroll, %1 pages (%2 trips)").arg(pages).arg(pages * 20)));
                // Sorted so that the middle and the last entry are the median and the longest. 50
                // pages make 49 appends, so index 24 is the exact median; with an even count it is
                // the upper of the two middle values.
                std::sort(appends.begin(), appends.end());
                std::printf("append of a page of 20: median %.2f ms, longest %.2f ms\n", appends.at(appends.size() / 2),
                            appends.last());
                std::printf("resident memory: %.1f MiB with 1 page on screen, %.1f MiB after %d pages\n", before,
                            residentMiB(), pages);
                QCoreApplication::quit();
                return;
            }
            QElapsedTimer append;
            append.start();
            // The measured time includes building the 20 records from JSON, not just handing them
            // to the list.
            controller.cards()->append(tripPage(loaded++));
            appends.append(double(append.nsecsElapsed()) / 1e6);
        } else {
            // The step is capped at the end, so an append falls in a later tick than the scroll
            // step that reached it: with the end at 1000, a list at 980 moves to 1000, and the
            // next tick appends.
            list->setProperty("contentY", std::min(end, y + 40));
        }
        // Added up rather than assigned, since more than one tick can fire between two frames. The
        // closing tick returns earlier, so its printing is not counted.
        timer->pendingTick += double(work.nsecsElapsed()) / 1e6;
    });
    // Gives the page a second to start up, then drops the frames recorded so far, so that only
    // scrolling is measured.
    QTimer::singleShot(1000, tick, [tick] {
        timer->frames.clear();
        tick->start();
    });
    // The tick handler refers to this function's locals; they stay alive because the loop runs
    // here until the handler quits it.
    return QGuiApplication::exec();
}

/// Scrolls `list` 40 points a frame from its top to its end, timing the frames, then saves the
/// window at the top, the middle and the end to `shots` (when given) and quits.
void scrollChart(QQuickWindow &window, QQuickItem *list, int view, const QString &shots)
{
    // Static because this function returns while the timer is still running. The handler copies
    // its other values, and `window` belongs to chart(), which is still inside its event loop.
    static FrameTimer *timer = nullptr;
    timer = new FrameTimer(&window);
    auto *tick = new QTimer(&window);
    tick->setInterval(16);
    // Read once, as nothing is added to the chart while it scrolls; the bars must have finished
    // growing before this is called.
    const qreal end = list->property("contentHeight").toReal() - list->height();
    QObject::connect(tick, &QTimer::timeout, [&window, tick, list, view, shots, end] {
        QElapsedTimer work;
        work.start();
        const qreal y = list->property("contentY").toReal();
        if (y >= end - 0.5) {
            tick->stop();
            timer->print(QStringLiteral("chart view %1 scrolled to its end").arg(view));
            std::printf("resident memory after scrolling: %.1f MiB\n", residentMiB());
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                // The middle picture is taken half a point off a whole position: an end of 2001
                // gives 1000 + 0.5 = 1000.5.
                for (const auto &[name, at] :
                     {std::pair{"top", 0.0}, std::pair{"middle", std::floor(end / 2) + 0.5}, std::pair{"end", end}}) {
                    list->setProperty("contentY", at);
                    const QString file = QDir(shots).filePath(
                        QStringLiteral("chart-view%1-%2.png").arg(view).arg(QLatin1String(name)));
                    // grabWindow() renders the scene itself, so the new contentY shows without a
                    // return to the event loop. A picture that cannot be saved is reported, and
                    // the remaining ones are still tried.
                    if (!window.grabWindow().save(file))
                        std::fprintf(stderr, "could not save %s\n", qPrintable(file));
                }
            }
            QCoreApplication::quit();
            return;
        }
        list->setProperty("contentY", std::min(end, y + 40));
        timer->pendingTick += double(work.nsecsElapsed()) / 1e6;
    });
    tick->start();
}

// Runs in timed stages: 800 ms after the loop starts the reply is applied, 1200 ms later the
// growth figures are printed, and then the bar views go on to scrollChart(), which ends the
// program. Returns 1 if the page or its scrolling list is missing.
int chart(int stations, int view, const QString &shots)
{
    // The tab tap sends a request nobody answers (no server here); the bench hands the page the
    // reply itself.
    app::setApiBaseUrl(QStringLiteral("http://127.0.0.1:9"));
    QQuickWindow window;
    window.resize(375, 812);
    app::StatisticalChartController controller;
    auto item = page(window, "qrc:/qt/qml/App/modules/statistical_chart/views/StatisticalChartView.qml", &controller);
    if (!item)
        return 1;
    window.show();
    controller.selectView(view);
    // The widest range the picker allows: 90 days back to today.
    const QString start = QDate::currentDate().addDays(-90).toString(QStringLiteral("yyyy-MM-dd"));
    const QString end = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QVariantList list;
    for (int i = 0; i < stations; ++i) {
        // Gives 3.5 to 23.4 for view 2 and whole numbers from 20 to 919 for the others. The
        // multipliers share no factor with the moduli, so neighbouring bars differ widely and
        // values repeat only after 200 or 900 stops; stop i = 1 gets 7.2 or 73.
        const double num = view == 2 ? 3.5 + (i * 37 % 200) / 10.0 : 20 + i * 53 % 900;
        // Every third count is sent as text, so the page has to read both forms: for views 0 and
        // 1, i = 2 sends "126" where i = 1 sends the number 73.
        list.append(
            QVariantMap{{QStringLiteral("name"), QStringLiteral("站点%1 望京西园%2号楼").arg(i + 1).arg(i % 40)},
                        {QStringLiteral("num"), i % 3 == 2 ? QVariant(QString::number(num)) : QVariant(num)}});
    }
    const QJsonObject reply = QJsonObject::fromVariantMap(
        {{QStringLiteral("status"), 0},
         {view == 0 ? QStringLiteral("vehicleList") : QStringLiteral("stationList"), list}});
    // Read after the reply has been built, so its JSON is already part of this figure.
    const double before = residentMiB();
    static FrameTimer *timer = nullptr;
    static QElapsedTimer sinceReply;
    static bool first = true;
    timer = new FrameTimer(&window);
    // sinceReply is invalid until it is started, so frames swapped before the reply are ignored.
    // The first one after it gives the printed time and clears the list, leaving only later frames
    // for the growth figures.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [] {
        if (first && sinceReply.isValid()) {
            first = false;
            std::printf("reply to first frame with the chart: %.2f ms\n", double(sinceReply.nsecsElapsed()) / 1e6);
            timer->frames.clear();
        }
    });
    QTimer::singleShot(800, &window, [&, start, end, reply, view, shots] {
        controller.applyRange(QDate::fromString(start, QStringLiteral("yyyy-MM-dd")),
                              QDate::fromString(end, QStringLiteral("yyyy-MM-dd")));
        // Handles the events that applyRange() left pending, so that their cost falls before the
        // clock starts.
        QCoreApplication::processEvents();
        sinceReply.start();
        controller.applyReply(app::StatisticalChartController::kTypes.value(view), start, end, reply);
        // 1200 ms covers the one-second animation with some margin. The values are copied because
        // the enclosing handler is gone by then; the item itself still belongs to chart().
        QTimer::singleShot(1200, &window, [&window, item = item.get(), before, view, shots] {
            timer->print((QStringLiteral("chart view %1 growing (1 s)").arg(view)));
            std::printf("resident memory: %.1f MiB before the reply, %.1f MiB with the chart\n", before, residentMiB());
            if (view == 0) {
                QCoreApplication::quit();
                return;
            }
            // The list that holds the bar chart: the chart's nearest ancestor that scrolls vertically.
            QQuickItem *list = item->findChild<QQuickItem *>(QStringLiteral("horizontalChart"));
            while (list && !list->property("contentY").isValid())
                list = list->parentItem();
            // Null either because no item has that name or because the walk ran past the topmost
            // parent.
            if (!list) {
                std::fprintf(stderr, "no scrolling list around the chart\n");
                QCoreApplication::exit(1);
                return;
            }
            scrollChart(window, list, view, shots);
        });
    });
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    // Both variables must be set before the application object is created, since Qt picks its
    // platform plugin there. The platform is forced, while a QT_QUICK_BACKEND already set by the
    // caller is kept.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("mode"), QStringLiteral("records or chart"));
    const QCommandLineOption pagesOption(QStringLiteral("pages"), QStringLiteral("Pages."), QStringLiteral("n"),
                                         QStringLiteral("50"));
    const QCommandLineOption stationsOption(QStringLiteral("stations"), QStringLiteral("Stops."), QStringLiteral("n"),
                                            QStringLiteral("300"));
    const QCommandLineOption viewOption(QStringLiteral("view"), QStringLiteral("Chart view 0-2."), QStringLiteral("n"),
                                        QStringLiteral("1"));
    const QCommandLineOption shotsOption(QStringLiteral("shots"), QStringLiteral("Folder for the chart's PNGs."),
                                         QStringLiteral("dir"));
    parser.addOptions({pagesOption, stationsOption, viewOption, shotsOption});
    parser.process(application);
    toolkit::Binding::ensureInitialized();
    // Anything but "chart", including no mode at all, runs the records benchmark. A --view that is
    // not a number reads as 0.
    if (parser.positionalArguments().value(0) == QLatin1String("chart"))
        return chart(parser.value(stationsOption).toInt(), parser.value(viewOption).toInt(), parser.value(shotsOption));
    return records(std::max(1, parser.value(pagesOption).toInt()));
}
