// Tick jitter of the remote-control loop under a busy UI thread: the real TickClock at 100 ms,
// each tick encoding a command and publishing it to a broker on loopback, while an offscreen QML
// scene animates and 5-15 ms jobs are posted to the same thread at random. Prints p50, p99 and
// max of |interval - period| in ms.
//   rc_tick_jitter --port N [--host H] [--ticks 3000] [--period-ms 100] [--quiet-ui]
#include "data/models/remote_control_command.h"
#include "modules/vehicle_control/controllers/tick_clock.h"
#include "mqtt/mqtt_client.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickView>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char *kScene = R"(
import QtQuick
Rectangle {
    width: 812; height: 375; color: "white"
    Repeater {
        model: 40
        Rectangle {
            x: (index % 10) * 80; y: Math.floor(index / 10) * 90
            width: 60; height: 60; radius: 8; color: Qt.hsla(index / 40, 0.6, 0.5, 1)
            RotationAnimation on rotation { from: 0; to: 360; duration: 900 + index * 10; loops: Animation.Infinite }
        }
    }
}
)";

double percentile(std::vector<double> sorted, double p)
{
    if (sorted.empty())
        return 0;
    const auto index = std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5));
    return sorted[index];
}

/// Keeps the thread busy for `ms` milliseconds, as a heavy UI job would.
void busy(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("host"), QStringLiteral("broker host"), QStringLiteral("host"), QStringLiteral("127.0.0.1")});
    parser.addOption({QStringLiteral("port"), QStringLiteral("broker port"), QStringLiteral("port")});
    parser.addOption({QStringLiteral("ticks"), QStringLiteral("ticks to measure"), QStringLiteral("n"), QStringLiteral("3000")});
    parser.addOption({QStringLiteral("period-ms"), QStringLiteral("tick period"), QStringLiteral("ms"), QStringLiteral("100")});
    parser.addOption({QStringLiteral("quiet-ui"), QStringLiteral("no animation and no jobs (the baseline)")});
    parser.process(application);
    if (!parser.isSet(QStringLiteral("port"))) {
        std::fprintf(stderr, "--port is required\n");
        return 2;
    }
    const int ticks = parser.value(QStringLiteral("ticks")).toInt();
    const auto period = std::chrono::milliseconds(parser.value(QStringLiteral("period-ms")).toInt());
    const bool quiet = parser.isSet(QStringLiteral("quiet-ui"));

    mqtt::MqttClient client;
    mqtt::MqttClientSettings settings;
    settings.host = parser.value(QStringLiteral("host"));
    settings.port = quint16(parser.value(QStringLiteral("port")).toUInt());
    settings.clientId = QStringLiteral("rc_tick_jitter-%1").arg(QCoreApplication::applicationPid());
    client.setSettings(settings);
    QObject::connect(&client, &mqtt::MqttClient::connectFinished, &application, [&](mqtt::MqttClient::Error error) {
        if (error != mqtt::MqttClient::Error::None) {
            std::fprintf(stderr, "cannot connect to the broker\n");
            QCoreApplication::exit(1);
        }
    });
    client.connectToBroker();

    QQuickView view;
    if (!quiet) {
        view.setSource(QUrl(QStringLiteral("data:text/plain,") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(kScene)))));
        view.show();
    }
    QTimer jobs;
    jobs.setSingleShot(true);
    QObject::connect(&jobs, &QTimer::timeout, [&] {
        busy(5 + int(QRandomGenerator::global()->bounded(11)));
        jobs.start(int(QRandomGenerator::global()->bounded(10, 60)));
    });
    if (!quiet)
        jobs.start(20);

    app::RemoteControlCommand command = app::initialRemoteControlCommand(1700000000000);
    std::vector<double> jitter;
    jitter.reserve(size_t(ticks));
    QElapsedTimer clock;
    qint64 lastNs = -1;
    qint64 skipped = 0;
    qint64 lastTick = 0;
    auto tickClock = app::TickClock::create();
    tickClock->start(period, [&](qint64 t) {
        const qint64 now = clock.nsecsElapsed();
        if (lastNs >= 0)
            jitter.push_back(std::abs(double(now - lastNs) / 1e6 - double(period.count())));
        skipped += t - lastTick - 1;
        lastTick = t;
        lastNs = now;
        app::advanceSequenceNum(command);
        command.set_throttle(double(t % 30));
        client.publish(QStringLiteral("remote_control_command_bench"), app::encodeRemoteControlCommand(command), 0);
        if (int(jitter.size()) >= ticks) {
            tickClock->stop();
            QCoreApplication::quit();
        }
    });
    clock.start();
    const int rc = application.exec();
    if (rc != 0)
        return rc;
    std::vector<double> sorted = jitter;
    std::sort(sorted.begin(), sorted.end());
    std::printf("rc_tick_jitter period %lld ms, %zu intervals, %s UI: |interval - period| p50 %.3f ms, p99 %.3f ms, "
                "max %.3f ms; skipped periods %lld\n",
                static_cast<long long>(period.count()), sorted.size(), quiet ? "quiet" : "busy", percentile(sorted, 0.5),
                percentile(sorted, 0.99), sorted.empty() ? 0.0 : sorted.back(), static_cast<long long>(skipped));
    return 0;
}
