// Cost of the clock labels on a busy board: an offscreen window with N live labels (the four
// kinds mixed), on the real app clock, for S seconds. Prints CPU use (per cent of one core),
// frames per second, label computations per second, the GUI thread's time per second-boundary
// update (from the clock's second signal to the frame swapped: mean and worst) and resident
// memory. Run by bench/countdown_labels.sh.
//
//   countdown_labels_bench --labels 500 --seconds 10
#include "pagekit/container.h"
#include "services/time_center_service.h"
#include "toolkit/binding.h"
#include "widgets/clock_label_state.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <numeric>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The Repeater deals the four kinds out in turn by `index % 4`. A loaded label's parent is its
// Loader, hence `parent.index`. The offsets put labels on both sides of `now`, so running and
// overdue texts are mixed: the first kind spans -60 to +120 s, the second -90 to +90 s, the third
// -80 to +80 s. The fourth counts up from moments in the past.
constexpr auto kBoard = R"(
import QtQuick
import App

Flow {
    id: board
    required property int labels
    required property real now
    width: 375
    spacing: 4
    Repeater {
        model: board.labels
        Loader {
            required property int index
            sourceComponent: [common, template, card, counter][index % 4]
        }
    }
    Component { id: common
        CommonCountdownView { targetTime: board.now + 30 * (parent.index % 7) - 60
                              normalPrefix: "到站剩余"; overtimePrefix: "到站已晚点" } }
    Component { id: template
        TemplateCountdownView { timestamp: board.now + 45 * (parent.index % 5) - 90; iconIndex: 1 + parent.index % 4
                                normalTemplate: "预计${timestamp}后出发"; overTimeTemplate: "已超时${timestamp}" } }
    Component { id: card
        CountDownView { planFinishTime: board.now + 20 * (parent.index % 9) - 80 } }
    Component { id: counter
        CounterView { workingStateTime: board.now - 17 * parent.index; color: "#FF7D00" } }
}
)";

// User plus system time of all the process's threads; the run's use is the difference between two
// calls.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmRSS:   51200 kB" loses its six-character key and the blanks around it,
        // and the first word left, 51200, is the value. Without the file or the line the result is
        // 0.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

} // namespace

// The order of the steps carries the measurement: the first clock slot is connected, then the
// labels are created, then the second slot is connected. Slots of one signal run in the order of
// their connection, so the two enclose the labels' own work.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption labelsOption(QStringLiteral("labels"), QStringLiteral("Live labels."), QStringLiteral("n"),
                                          QStringLiteral("500"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Run length."),
                                           QStringLiteral("s"), QStringLiteral("10"));
    parser.addOption(labelsOption);
    parser.addOption(secondsOption);
    parser.process(application);
    const int labels = parser.value(labelsOption).toInt();
    const int seconds = parser.value(secondsOption).toInt();

    auto service = std::make_unique<app::TimeCenterService>();
    service->init();
    // The container takes over the service; `clock` is a plain pointer to it, used below for the
    // connections and the starting time.
    app::TimeCenterService *clock = pagekit::Container::instance()
                                        .put<app::TimeCenterService>(std::move(service),
                                                                     pagekit::Container::Scope::Permanent)
                                        .get();

    // Timing of each second boundary: connected before any label, so it runs first.
    QElapsedTimer sinceSecond;
    // Set at a second's start and cleared by the next swapped frame, so only the first frame after
    // each second counts as its update. Further frames within that second merely raise `frames`.
    bool waitingForFrame = false;
    QObject::connect(clock, &app::TimeCenterService::currentSecondsChanged, [&] {
        sinceSecond.start();
        waitingForFrame = true;
    });

    QQuickWindow window;
    window.resize(375, 812);
    QQmlEngine *engine = toolkit::Binding::ensureInitialized().qmlEngine();
    QQmlComponent component(engine);
    component.setData(kBoard, QUrl::fromLocalFile(QStringLiteral("/bench/board.qml")));
    // Both properties are `required` in the QML and must be given at creation. `now` is passed as
    // a double to suit the QML type `real`, which holds seconds since the epoch exactly.
    std::unique_ptr<QQuickItem> board(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        {{QStringLiteral("labels"), labels}, {QStringLiteral("now"), double(clock->currentSeconds())}})));
    if (!board) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    board->setParentItem(window.contentItem());
    window.show();

    // Connected after every label: how long the labels themselves took (computation and bindings).
    QList<double> computing;
    QObject::connect(clock, &app::TimeCenterService::currentSecondsChanged,
                     [&] { computing.append(double(sinceSecond.nsecsElapsed()) / 1e6); });

    int frames = 0;
    QList<double> updates;
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
        ++frames;
        if (waitingForFrame) {
            waitingForFrame = false;
            updates.append(double(sinceSecond.nsecsElapsed()) / 1e6);
        }
    }); // frameSwapped is emitted on the GUI thread by the software and basic render loops

    QList<app::ClockLabelState *> states;
    // Walks the tree of visual items and takes from each the states that are its direct children.
    // A recursive search would find the same state again from every ancestor and count it several
    // times. It is a std::function because a lambda cannot call itself by its own name.
    const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        states += item->findChildren<app::ClockLabelState *>(Qt::FindDirectChildrenOnly);
        for (QQuickItem *child : item->childItems())
            collect(child);
    };
    collect(board.get());
    // The states' counters run on from their creation, so a rate needs the difference between two
    // of these sums.
    const auto computations = [&] {
        long sum = 0;
        for (const app::ClockLabelState *state : states)
            sum += state->recomputations();
        return sum;
    };

    // Let the board settle, then measure.
    QTimer::singleShot(1500, [&] {
        // Everything gathered while the board was being built is dropped, and the CPU time and
        // computation count are noted as the baseline for the run.
        frames = 0;
        updates.clear();
        computing.clear();
        const double cpu0 = cpuSeconds();
        const long computed0 = computations();
        QElapsedTimer run;
        run.start();
        // The baselines and the running timer are captured by value, as the enclosing lambda is
        // gone when this one fires.
        QTimer::singleShot(seconds * 1000, [&, cpu0, computed0, run] {
            const double wall = double(run.nsecsElapsed()) / 1e9;
            // A run too short to cross a second boundary leaves the lists empty; the three figures
            // are then 0 instead of a division by zero or a read past the end.
            const double mean = updates.isEmpty()
                                    ? 0
                                    : std::accumulate(updates.begin(), updates.end(), 0.0) / updates.size();
            const double worst = updates.isEmpty() ? 0 : *std::max_element(updates.begin(), updates.end());
            const double labelsMean = computing.isEmpty()
                                          ? 0
                                          : std::accumulate(computing.begin(), computing.end(), 0.0) / computing.size();
            // The rates are divided by the measured wall time, not by the requested seconds,
            // because a timer may fire late. 5000 computations in 10 s print as 500 a second.
            std::printf("labels %d: CPU %.2f %% of one core, %.2f frames/s, %.0f label computations/s, "
                        "second update mean %.2f ms worst %.2f ms (labels and bindings %.2f ms; %lld updates), "
                        "resident %ld MiB\n",
                        labels, (cpuSeconds() - cpu0) / wall * 100, frames / wall,
                        double(computations() - computed0) / wall, mean, worst, labelsMean, qlonglong(updates.size()),
                        residentKiB() / 1024);
            QCoreApplication::quit();
        });
    });
    const int status = QGuiApplication::exec();
    // The labels are destroyed while the window, the QML engine and the lists their clock slots
    // write to still exist. The status was taken before, so the program returns what the event
    // loop gave.
    board.reset();
    return status;
}
