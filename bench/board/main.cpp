// The live board's costs (figures in docs/performance.md):
//   board_bench parse  [--orders 1000] [--runs 50]   reply bytes → filled OrderListModel, against a
//                                                    bare QJsonDocument::fromJson of the same bytes
//   board_bench scroll [--orders 1000] [--bare]      scrolls the board's list (or a bare ListView of
//                                                    rectangles of the same heights) at a steady speed
//                                                    and times every frame (polish, sync, render)
//   board_bench idle   [--orders 50] [--bare] [--seconds 10]   CPU while 50 cards with live
//                                                    countdowns stay on screen
#include "../frame_stats.h"
#include "data/models/order_status.h"
#include "data/view_models/order_list_model.h"
#include "modules/real_time_orders/controllers/real_time_orders_controller.h"
#include "pagekit/container.h"
#include "services/time_center_service.h"
#include "toolkit/binding.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

/// A realistic "/shop/order/list_info" reply of `count` orders with their extensions and the
/// vehicles' states.
QByteArray replyBytes(int count)
{
    // Read once, so every time in the reply hangs on the same second. The planned finish is
    // staggered by a second per order: order 0 is due in 1800 s, order 999 in 2799 s.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QJsonArray orders;
    for (int i = 0; i < count; ++i) {
        QJsonObject order{
            {"id", 500000 + i},
            {"serial", QStringLiteral("2024%1").arg(100000 + i)},
            {"title", QStringLiteral("美团#%1").arg(i)},
            {"taskStatus", 0},
            {"taskType", 1},
            {"receiverName", "张三"},
            {"receiverMobile", "13800138000"},
            {"contactNumber", "13800138000"},
            {"deliveryAddress", QStringLiteral("北京市朝阳区望京西园%1号楼%2单元").arg(i % 40).arg(i % 6)},
            {"deliveryLocation", QJsonObject{{"lat", 39.99 + i * 1e-5}, {"lng", 116.47}}},
            {"pickAddress", "望京配送站"},
            {"pickLocation", QJsonObject{{"lat", 39.98}, {"lng", 116.46}}},
            {"community", "望京西园"},
            {"vehicleName", QStringLiteral("WJ-A-%1").arg(i % 9)},
            {"planFinishTime", now + 1800 + i},
            {"planArriveTime", now + 600},
            {"userOrderTime", now - 900},
            {"riderName", "骑手小赵"},
            {"riderMobile", "13900000013"},
            {"butlerName", "管家老李"},
            {"butlerMobile", "13900000012"},
            {"cargoNum", 3},
            {"cargoWeight", 2.5},
            {"distance", 1234.5},
            {"originType", i % 5 == 0 ? 1010 : 1},
            {"originTypeName", "mt"},
            {"extension", QJsonObject{{"mt", QJsonObject{{"plannedArriveTime", now + 500},
                                                         {"packageCount", 2},
                                                         {"orderCount", 4},
                                                         {"openCabinetCode", "4821"}}}}},
            {"remark", "放门口"}};
        orders.append(order);
    }
    QJsonArray vehicles;
    // The nine names match the `i % 9` of the orders above, so each order's vehicle has an entry
    // here. fillModel() reads only "orders", so the vehicles add to the cost of parsing and not to
    // that of filling the model.
    for (int v = 0; v < 9; ++v)
        vehicles.append(QJsonObject{{"vehicleId", 301 + v},
                                    {"vehicleName", QStringLiteral("WJ-A-%1").arg(v)},
                                    {"timestamp", now + 300},
                                    {"normalTemplate", "预计${timestamp}后到站"},
                                    {"iconIndex", 1},
                                    {"arrivedShop", v % 2 == 0}});
    return QJsonDocument(
               QJsonObject{{"code", 0}, {"msg", ""}, {"data", QJsonObject{{"orders", orders}, {"vehicles", vehicles}}}})
        .toJson(QJsonDocument::Compact);
}

/// What the board does with a reply: parse once, read the envelope, fill the model.
void fillModel(const QByteArray &bytes, app::OrderListModel &model)
{
    // The bytes are parsed again here, so the time parse() takes around this call holds a whole
    // fromJson and can be set against the bare one. A missing key gives an empty object or array,
    // and the model is then reset to no orders.
    const QJsonObject envelope = QJsonDocument::fromJson(bytes).object();
    const QJsonArray array = envelope.value(QLatin1String("data")).toObject().value(QLatin1String("orders")).toArray();
    QList<app::TaskModel> orders;
    orders.reserve(array.size());
    for (const QJsonValue &item : array)
        orders.append(app::TaskModel::fromJson(item.toObject()));
    model.reset(std::move(orders));
}

// Times two things in each run over the same bytes: fromJson alone, then fillModel(), which parses
// and also builds the model. Returns 1 as soon as a parse fails or the model holds another number
// of orders than was asked for, so figures are printed only for complete runs.
int parse(int count, int runs)
{
    const QByteArray bytes = replyBytes(count);
    QList<double> bare;
    QList<double> board;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        bare.append(double(timer.nsecsElapsed()) / 1e6);
        if (document.isNull())
            return 1;
        // A new model for each run, built before the clock restarts: neither its construction nor
        // the clearing of an earlier run's rows is counted.
        app::OrderListModel model;
        timer.restart();
        fillModel(bytes, model);
        board.append(double(timer.nsecsElapsed()) / 1e6);
        if (model.count() != count)
            return 1;
    }
    // Sorted for the median and for first(), the fastest run. With 50 runs the median is the value
    // at index 25, the upper of the two middle ones.
    std::sort(bare.begin(), bare.end());
    std::sort(board.begin(), board.end());
    const double bareMedian = bare.at(bare.size() / 2);
    const double boardMedian = board.at(board.size() / 2);
    std::printf("parse %d orders (%lld bytes), median of %d: fromJson %.2f ms, to filled model %.2f ms (%.2fx), "
                "best %.2f / %.2f ms\n",
                count, qlonglong(bytes.size()), runs, bareMedian, boardMedian, boardMedian / bareMedian, bare.first(),
                board.first());
    return 0;
}

// Both `required` properties have to be given at creation, which main() does with
// createWithInitialProperties(). The bare words after `required` in the card delegate mark
// properties the card already has, so that the view fills them from the model's roles. `index` is
// declared in the plain delegate for the same reason: a delegate with required properties gets its
// model data through them alone.
constexpr auto kBoardList = R"(
import QtQuick
import App
ListView {
    id: list
    required property RealTimeOrdersController controller
    required property bool bare
    anchors.fill: parent
    // tabStatus 1: the counter tab ("台面订单").
    model: controller.ordersOf(0)
    reuseItems: true
    delegate: bare ? plain : card
    Component { id: card
        RealTimeOrderCard { width: list.width; controller: list.controller; tabStatus: 1
                            required riderName; required riderMobile; required community; required abnormalCategory } }
    Component { id: plain
        Rectangle { width: list.width; height: 196; color: index % 2 ? "white" : "#EEF"; required property int index } }
}
)";

// User and system time of the whole process, all threads together, in seconds: 1 s 250000 µs of
// user time and 50000 µs of system time give 1.3. Only the difference between two calls is of use
// for a measurement.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

using bench::FrameTimer;

} // namespace

// Parse mode returns before any window exists. The other two modes share one setup (clock service,
// controller, filled model, list in a window) and differ only in the timers started at the end,
// which print the result and leave the event loop.
int main(int argc, char **argv)
{
    // Both variables are read when Qt starts up its platform and scene graph, so they are set
    // before the application object. The platform is forced, while a backend already chosen in the
    // environment is kept.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("mode"), QStringLiteral("parse, scroll or idle"));
    // Has no default value because the default depends on the mode: an empty value below means 50
    // orders for idle and 1000 otherwise.
    const QCommandLineOption ordersOption(QStringLiteral("orders"), QStringLiteral("Orders."), QStringLiteral("n"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs."), QStringLiteral("n"),
                                        QStringLiteral("50"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Idle run."), QStringLiteral("s"),
                                           QStringLiteral("10"));
    const QCommandLineOption bareOption(QStringLiteral("bare"), QStringLiteral("Plain rectangles instead of cards."));
    const QCommandLineOption speedOption(QStringLiteral("speed"), QStringLiteral("Points per frame."),
                                         QStringLiteral("n"), QStringLiteral("40"));
    parser.addOptions({ordersOption, runsOption, secondsOption, bareOption, speedOption});
    parser.process(application);
    const QString mode = parser.positionalArguments().value(0, QStringLiteral("parse"));
    const bool bare = parser.isSet(bareOption);
    if (mode == QLatin1String("parse"))
        return parse(parser.value(ordersOption).isEmpty() ? 1000 : parser.value(ordersOption).toInt(),
                     parser.value(runsOption).toInt());

    const int count = parser.value(ordersOption).isEmpty() ? (mode == QLatin1String("idle") ? 50 : 1000)
                                                           : parser.value(ordersOption).toInt();
    // Initialised and handed to the container before the controller and the QML are created, so
    // that whatever looks up the clock there finds it. The container owns it from then on.
    auto service = std::make_unique<app::TimeCenterService>();
    service->init();
    pagekit::Container::instance().put<app::TimeCenterService>(std::move(service),
                                                               pagekit::Container::Scope::Permanent);
    app::RealTimeOrdersController controller;
    controller.dealWithStatus(app::OrderStatus::pending);
    // The very model the QML list binds to through `controller.ordersOf(0)`. It is filled directly
    // from generated bytes before the list exists, so the list starts with its rows in place.
    fillModel(replyBytes(count), *controller.ordersOf(0));

    // Declared before the list and the frame timer, which both use it: locals are destroyed in
    // reverse order, so the window goes last of the three.
    QQuickWindow window;
    window.resize(375, 812);
    QQmlEngine *engine = toolkit::Binding::ensureInitialized().qmlEngine();
    QQmlComponent component(engine);
    // The text comes from the constant; the URL only serves as the base for relative names and as
    // the place shown in error messages.
    component.setData(kBoardList, QUrl::fromLocalFile(QStringLiteral("/bench/board_list.qml")));
    std::unique_ptr<QQuickItem> list(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue(&controller)}, {QStringLiteral("bare"), bare}})));
    if (!list) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // Sets the visual parent only, which is what gets the list drawn and gives `anchors.fill:
    // parent` something to fill. The unique_ptr still owns the list.
    list->setParentItem(window.contentItem());
    list->setSize(QSizeF(375, 812));
    window.show();

    // Collects a time for each frame in both modes: scroll mode evaluates the times, idle mode
    // only their number.
    FrameTimer timer(&window);
    // The scroll clock lives as long as the event loop: its tick and the start below refer to it.
    QTimer tick;
    if (mode == QLatin1String("scroll")) {
        const qreal step = parser.value(speedOption).toDouble();
        tick.setInterval(16);
        // `step` is copied because it is local to this block, which is left before the first tick.
        // The rest is captured by reference and lives in main() until exec() returns.
        QObject::connect(&tick, &QTimer::timeout, [&, step] {
            QElapsedTimer work;
            // The end is worked out anew on each tick, since the list estimates its content height
            // from the delegates it has laid out. For 1000 plain rows of 196 from origin 0 it is
            // 196000 - 812 = 195188, reached after 4880 steps of 40.
            work.start();
            // The list's content may begin above 0 (originY) once delegates of other heights were laid out.
            const qreal end = list->property("originY").toReal() + list->property("contentHeight").toReal()
                              - list->height();
            const qreal y = list->property("contentY").toReal();
            // The last step is clamped to `end`, so contentY lands on it; the tolerance of one
            // point absorbs rounding and would otherwise risk a scroll that never finishes.
            if (y >= end - 1) {
                tick.stop();
                // One frame is dropped below, so two are needed to leave something for the maximum
                // and the mean. exit(1) becomes the return value of exec() and so of the program.
                if (timer.frames.size() < 2) {
                    std::fprintf(stderr, "scroll: no frames were drawn\n");
                    QCoreApplication::exit(1);
                    return;
                }
                timer.frames.removeFirst(); // the first frame builds the window
                const double longest = *std::max_element(timer.frames.begin(), timer.frames.end());
                // 16.7 ms is the time one frame has at 60 Hz (1000 / 60).
                const auto over = std::count_if(timer.frames.begin(), timer.frames.end(),
                                                [](double t) { return t > 16.7; });
                double sum = 0;
                for (double t : timer.frames)
                    sum += t;
                std::printf("scroll %s, %d orders, %.0f points a frame: %lld frames, mean %.2f ms, longest %.2f ms, "
                            "over 16.7 ms: %lld\n",
                            bare ? "bare list" : "board", count, step, qlonglong(timer.frames.size()),
                            sum / timer.frames.size(), longest, qlonglong(over));
                QCoreApplication::quit();
                return;
            }
            // Moving the list can make it create or reuse delegates right here, before the frame's
            // update request and so outside the time FrameTimer measures. The tick's time is
            // therefore handed over in `pendingTick`. It is added up, not assigned, because
            // several ticks may pass before a frame is swapped, which sets it back to 0.
            list->setProperty("contentY", std::min(end, y + step));
            timer.pendingTick += double(work.nsecsElapsed()) / 1e6;
        });
        // A second to settle; clearing the list then keeps the frames of the start-up out of the
        // result.
        QTimer::singleShot(1000, &tick, [&] {
            timer.frames.clear();
            tick.start();
        });
    } else {
        const int seconds = parser.value(secondsOption).toInt();
        QTimer::singleShot(1500, [&, seconds] {
            timer.frames.clear();
            const double cpu0 = cpuSeconds();
            QElapsedTimer run;
            run.start();
            // `run` and `cpu0` are copied because the outer lambda has returned by the time this
            // one runs. A copied QElapsedTimer keeps its starting point, so it still measures from
            // the start of the run.
            QTimer::singleShot(seconds * 1000, [&, cpu0, run] {
                const double wall = double(run.nsecsElapsed()) / 1e9;
                // CPU seconds over wall seconds: 0.25 s used in a run of 10 s prints 2.50 %. All
                // threads count, so the figure can pass 100 %.
                std::printf("idle %s, %d cards: CPU %.2f %% of one core, %.2f frames/s\n", bare ? "bare list" : "board",
                            count, (cpuSeconds() - cpu0) / wall * 100, timer.frames.size() / wall);
                QCoreApplication::quit();
            });
        });
    }
    return QGuiApplication::exec();
}
