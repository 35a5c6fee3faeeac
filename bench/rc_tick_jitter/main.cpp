// Tick jitter of the remote-control loops under a busy UI thread, while an offscreen QML scene
// animates and 5-15 ms jobs are posted to the same thread at random. Prints p50, p99 and max of
// |interval - period| in ms.
// Cellular (MQTT): the real TickClock at 100 ms, each tick encoding a command and publishing it to
// a broker on loopback.
//   rc_tick_jitter --port N [--host H] [--ticks 3000] [--period-ms 100] [--quiet-ui]
// Bluetooth: the real TickClock at 150 ms, each tick writing a command frame through BlueToothUtil
// over the simulated backend to a vehicle on the station simulator's Bluetooth air: control
// requests until the vehicle grants control, then drive frames. Also prints the echo delay the
// loop measures from the vehicle's state frames.
//   rc_tick_jitter --ble-air ws://HOST:PORT/__sim/ble-air [--ble-name TV-0301] [--ticks 2000]
//                  [--period-ms 150] [--quiet-ui]
#include "ble/client/ble_central.h"
#include "ble/native/ble_plugin.h"
#include "data/models/remote_control_command.h"
#include "drive/tick_clock.h"
#include "mqtt/mqtt_client.h"
#include "toolkit/binding.h"
#include "toolkit/plugin_registry.h"
#include "utils/blue_tooth_util.h"
#include "utils/control_util.h"
#include "drive/ble_remote_control_panel.h"

#include <QCommandLineParser>
#include <QHash>
#include <QMetaEnum>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickView>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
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
    while (timer.elapsed() < ms) {}
}

void printStats(const char *what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::printf("%s: %zu values, p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", what, values.size(), percentile(values, 0.5),
                percentile(values, 0.99), values.empty() ? 0.0 : values.back());
}

/// With --profile: times every event the GUI thread handles (outermost deliveries only), keyed
/// by receiver class, object name and event type, and for every late tick charges the part of
/// each event that fell between the tick's due time and its callback. Time in that window that no
/// event covers went to the event loop itself or to the OS (another process on the core).
class ProfilingApplication : public QGuiApplication
{
public:
    using QGuiApplication::QGuiApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        // Other threads (the QML loader's, the network's) deliver their own events here too.
        if (!profiling || m_depth > 0 || QThread::currentThread() != thread())
            return QGuiApplication::notify(receiver, event);
        // Named before the delivery: the event may delete its receiver.
        QString key = QString::fromLatin1(receiver->metaObject()->className());
        if (!receiver->objectName().isEmpty())
            key += QLatin1String(" \"") + receiver->objectName() + QLatin1Char('"');
        const char *type = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
        key += QLatin1String(" / ") + (type ? QString::fromLatin1(type) : QString::number(int(event->type())));
        ++m_depth;
        const qint64 start = clock.nsecsElapsed();
        const bool result = QGuiApplication::notify(receiver, event);
        const qint64 end = clock.nsecsElapsed();
        --m_depth;
        m_recent.push_back({start, end, key});
        while (m_recent.size() > 4096)
            m_recent.pop_front();
        Share &share = m_total[key];
        share.ns += end - start;
        ++share.count;
        return result;
    }

    /// A tick was due at `due` and its callback started at `now` (both on `clock`).
    void chargeLateTick(qint64 due, qint64 now)
    {
        ++m_lateTicks;
        m_lateNs += now - due;
        qint64 covered = 0;
        for (const Span &span : m_recent) {
            const qint64 from = std::max(span.start, due);
            const qint64 to = std::min(span.end, now);
            if (to <= from)
                continue;
            covered += to - from;
            Share &share = m_late[span.key];
            share.ns += to - from;
            ++share.count;
        }
        m_uncoveredNs += std::max<qint64>(0, now - due - covered);
    }

    void print(double wallSeconds) const
    {
        std::printf("GUI thread, whole run (%.1f s): share of wall time by receiver / event\n", wallSeconds);
        printShares(m_total, wallSeconds * 1e9);
        if (m_lateTicks == 0)
            return;
        std::printf("%lld ticks more than 2 ms late, %.1f ms late in all; what ran in their lateness:\n", m_lateTicks,
                    double(m_lateNs) / 1e6);
        printShares(m_late, double(m_lateNs));
        std::printf("  %6.1f %%  %9.1f ms  (no event: the event loop itself, or the thread not scheduled)\n",
                    100.0 * double(m_uncoveredNs) / double(m_lateNs), double(m_uncoveredNs) / 1e6);
    }

    QElapsedTimer clock;
    bool profiling = false;

private:
    struct Span
    {
        qint64 start;
        qint64 end;
        QString key;
    };
    struct Share
    {
        qint64 ns = 0;
        qint64 count = 0;
    };

    static void printShares(const QHash<QString, Share> &shares, double wholeNs)
    {
        QList<std::pair<QString, Share>> sorted;
        for (auto it = shares.begin(); it != shares.end(); ++it)
            sorted.append({it.key(), it.value()});
        std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.second.ns > b.second.ns; });
        for (qsizetype i = 0; i < std::min<qsizetype>(sorted.size(), 12); ++i)
            std::printf("  %6.1f %%  %9.1f ms  %7lld x  %s\n", 100.0 * double(sorted[i].second.ns) / wholeNs,
                        double(sorted[i].second.ns) / 1e6, sorted[i].second.count, qPrintable(sorted[i].first));
    }

    int m_depth = 0;
    std::deque<Span> m_recent;
    QHash<QString, Share> m_total;
    QHash<QString, Share> m_late;
    qint64 m_lateTicks = 0;
    qint64 m_lateNs = 0;
    qint64 m_uncoveredNs = 0;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ProfilingApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("host"), QStringLiteral("broker host"), QStringLiteral("host"), QStringLiteral("127.0.0.1")});
    parser.addOption({QStringLiteral("port"), QStringLiteral("broker port"), QStringLiteral("port")});
    parser.addOption({QStringLiteral("ble-air"), QStringLiteral("the simulator's Bluetooth air (Bluetooth mode)"),
                      QStringLiteral("url")});
    parser.addOption({QStringLiteral("ble-name"), QStringLiteral("the vehicle's advertised name"),
                      QStringLiteral("name"), QStringLiteral("TV-0301")});
    parser.addOption({QStringLiteral("ticks"), QStringLiteral("ticks to measure (default 3000, 2000 over Bluetooth)"),
                      QStringLiteral("n")});
    parser.addOption({QStringLiteral("period-ms"), QStringLiteral("tick period (default 100, 150 over Bluetooth)"),
                      QStringLiteral("ms")});
    parser.addOption({QStringLiteral("quiet-ui"), QStringLiteral("no animation and no jobs (the baseline)")});
    parser.addOption(
        {QStringLiteral("profile"), QStringLiteral("time the GUI thread's events and charge late ticks to them")});
    parser.process(application);
    application.profiling = parser.isSet(QStringLiteral("profile"));
    application.clock.start();
    const bool ble = parser.isSet(QStringLiteral("ble-air"));
    if (!ble && !parser.isSet(QStringLiteral("port"))) {
        std::fprintf(stderr, "--port or --ble-air is required\n");
        return 2;
    }
    const int ticks = parser.isSet(QStringLiteral("ticks")) ? parser.value(QStringLiteral("ticks")).toInt()
                                                            : (ble ? 2000 : 3000);
    const auto period = parser.isSet(QStringLiteral("period-ms"))
                            ? std::chrono::milliseconds(parser.value(QStringLiteral("period-ms")).toInt())
                            : (ble ? app::BleRemoteControlPanelState::kTickPeriod : std::chrono::milliseconds(100));
    const bool quiet = parser.isSet(QStringLiteral("quiet-ui"));

    mqtt::MqttClient client;
    std::unique_ptr<toolkit::PluginRegistrar> bleRegistrar;
    std::unique_ptr<app::BleDriveLink> bleLink;
    QObject bleOwner;
    bool linkUp = false;
    std::vector<double> echoDelays;
    if (ble) {
        // Bluetooth LE on the simulator's air, as the app registers it with BOOTVANE_BLE_BACKEND=sim.
        qputenv("BOOTVANE_BLE_BACKEND", "sim");
        qputenv("BOOTVANE_BLE_SIM_URL", parser.value(QStringLiteral("ble-air")).toUtf8());
        bleRegistrar = std::make_unique<toolkit::PluginRegistrar>(
            QStringLiteral("BlePlugin"), &toolkit::Binding::ensureInitialized().platformMessenger());
        BlePlugin::registerWithRegistrar(bleRegistrar.get());
        plugins::BleCentral::restartEvents();
    } else {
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
    }

    QQuickView view;
    if (!quiet) {
        view.setSource(QUrl(QStringLiteral("data:text/plain,")
                            + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(kScene)))));
        view.show();
    }
    QTimer jobs;
    jobs.setObjectName(QStringLiteral("bench jobs"));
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
    int seq = 0;
    qint64 granted = 0;
    auto tickClock = app::TickClock::create();
    const auto onTick = [&](qint64 t) {
        const qint64 now = clock.nsecsElapsed();
        if (lastNs >= 0) {
            jitter.push_back(std::abs(double(now - lastNs) / 1e6 - double(period.count())));
            // Due one period after the previous callback (as the interval above is measured).
            const qint64 due = lastNs + std::chrono::nanoseconds(period).count();
            if (application.profiling && now - due > 2'000'000) {
                const qint64 appNow = application.clock.nsecsElapsed();
                application.chargeLateTick(appNow - (now - due), appNow);
            }
        }
        skipped += t - lastTick - 1;
        lastTick = t;
        lastNs = now;
        if (ble) {
            // As the Bluetooth loop does: requests until the grant, then drive frames.
            ++seq;
            if (app::ControlUtil::controlGranted) {
                ++granted;
                bleLink->send(app::ControlUtil::encodeCmd(0, false, false, seq, int(t % 21) - 10, int(t % 10)));
            } else {
                bleLink->send(app::ControlUtil::encodeCmd(30, false, true, seq));
            }
        } else {
            app::advanceSequenceNum(command);
            command.set_throttle(double(t % 30));
            client.publish(QStringLiteral("remote_control_command_bench"), app::encodeRemoteControlCommand(command), 0);
        }
        if (int(jitter.size()) >= ticks) {
            tickClock->stop();
            if (ble) {
                // Leave the vehicle at rest before the link goes.
                bleLink->send(app::ControlUtil::encodeCmd(30, false, false, ++seq));
                bleLink->disconnect();
            }
            QCoreApplication::quit();
        }
    };
    if (ble) {
        bleLink = app::BleDriveLink::app();
        app::BleDriveLink::Callbacks callbacks;
        callbacks.onData = [&](const QList<quint8> &) {
            if (app::ControlUtil::_currentDelayMs >= 0)
                echoDelays.push_back(double(app::ControlUtil::_currentDelayMs));
        };
        callbacks.onServicesDiscovered = [&] {
            if (linkUp || !bleLink->isConnect())
                return;
            linkUp = true;
            clock.start();
            tickClock->start(period, onTick);
        };
        callbacks.onDisconnect = [&] {
            if (int(jitter.size()) < ticks) {
                std::fprintf(stderr, "the Bluetooth link was lost after %zu ticks\n", jitter.size());
                QCoreApplication::exit(1);
            }
        };
        bleLink->start(&bleOwner, parser.value(QStringLiteral("ble-name")), std::move(callbacks));
        QTimer::singleShot(40000, &application, [&] {
            if (!linkUp) {
                std::fprintf(stderr, "no Bluetooth link to %s\n", qPrintable(parser.value(QStringLiteral("ble-name"))));
                QCoreApplication::exit(1);
            }
        });
    } else {
        clock.start();
        tickClock->start(period, onTick);
    }
    const int rc = application.exec();
    if (rc != 0)
        return rc;
    std::vector<double> sorted = jitter;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "rc_tick_jitter period %lld ms over %s, %zu intervals, %s UI: |interval - period| p50 %.3f ms, p99 %.3f ms, "
        "max %.3f ms; skipped periods %lld\n",
        static_cast<long long>(period.count()), ble ? "Bluetooth (simulated)" : "MQTT", sorted.size(),
        quiet ? "quiet" : "busy", percentile(sorted, 0.5), percentile(sorted, 0.99),
        sorted.empty() ? 0.0 : sorted.back(), static_cast<long long>(skipped));
    if (ble) {
        std::printf("ticks with control granted: %lld\n", static_cast<long long>(granted));
        printStats("echo delay of the state frames", echoDelays);
    }
    if (application.profiling)
        application.print(double(application.clock.nsecsElapsed()) / 1e9);
    return 0;
}
