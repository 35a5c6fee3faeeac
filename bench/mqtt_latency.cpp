// Publish → subscriber latency of the MQTT client over a broker: one client publishes 200-byte
// QoS 0 payloads carrying their monotonic send time, one every 100 ms and in bursts; another,
// on its own thread and event loop, subscribes and measures. Prints p50, p99 and max.
//   mqtt_latency --port N [--host H] [--count 10000] [--period-ms 100] [--burst 100] [--burst-every 5]
#include "mqtt/mqtt_client.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Measures latency by putting the send time into each message and subtracting it from the arrival
// time. A timer on the main thread publishes once the subscriber's thread has reported its
// subscription through an atomic flag. The subscriber sorts the latencies into two lists that only
// its thread touches while it runs; main reads them after that thread has ended. Finally the sent
// and received counts are compared, which decides the exit code.
constexpr int kPayloadSize = 200;
const QString kTopic = QStringLiteral("bench/latency");

// Both threads read the same steady clock, so their times can be subtracted and a change of the
// system time does no harm. The values mean nothing outside this machine.
qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Bytes 0 to 7 hold the send time in native byte order, byte 8 is 1 for a burst and 0 otherwise,
// and the rest stays zero. The subscriber reads the same layout, so both must change together.
QByteArray payload(bool burst)
{
    QByteArray bytes(kPayloadSize, '\0');
    const qint64 sent = nowNs();
    std::memcpy(bytes.data(), &sent, sizeof sent);
    bytes[sizeof sent] = burst ? 1 : 0;
    return bytes;
}

void report(const char *name, std::vector<double> samples)
{
    // Without samples there is no row; this also keeps size() - 1 below from wrapping around.
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) { return samples[std::min(samples.size() - 1, size_t(q * double(samples.size())))]; };
    std::printf("%-8s n=%-6zu p50=%.3f ms  p99=%.3f ms  max=%.3f ms\n", name, samples.size(), at(0.50), at(0.99),
                samples.back());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions(
        {{QStringLiteral("host"), QStringLiteral("broker host"), QStringLiteral("host"), QStringLiteral("127.0.0.1")},
         {QStringLiteral("port"), QStringLiteral("broker port"), QStringLiteral("port")},
         {QStringLiteral("count"), QStringLiteral("messages"), QStringLiteral("n"), QStringLiteral("10000")},
         {QStringLiteral("period-ms"), QStringLiteral("tick period"), QStringLiteral("ms"), QStringLiteral("100")},
         {QStringLiteral("burst"), QStringLiteral("burst size"), QStringLiteral("n"), QStringLiteral("100")},
         {QStringLiteral("burst-every"), QStringLiteral("ticks between bursts"), QStringLiteral("n"),
          QStringLiteral("5")}});
    parser.process(app);
    const int count = parser.value(QStringLiteral("count")).toInt();
    const int burstSize = parser.value(QStringLiteral("burst")).toInt();
    // At least 1, because the tick count is taken modulo this value.
    const int burstEvery = std::max(1, parser.value(QStringLiteral("burst-every")).toInt());
    mqtt::MqttClientSettings settings;
    settings.host = parser.value(QStringLiteral("host"));
    // A missing or unreadable port becomes 0, which the check below turns into exit code 2.
    settings.port = quint16(parser.value(QStringLiteral("port")).toUInt());
    if (settings.port == 0) {
        std::fprintf(stderr, "mqtt_latency: --port is required\n");
        return 2;
    }

    // The subscriber lives on its own thread, so a burst being published does not delay its reads.
    std::vector<double> paced;
    std::vector<double> bursts;
    // Room for all messages in either list, so that no append has to reallocate while latencies
    // are being measured.
    paced.reserve(size_t(count));
    bursts.reserve(size_t(count));
    std::atomic<int> received{0};
    std::atomic<bool> subscribed{false};
    QThread subscriberThread;
    QObject onSubscriberThread;
    onSubscriberThread.moveToThread(&subscriberThread);
    subscriberThread.start();
    mqtt::MqttClient *subscriber = nullptr;
    // Creating the client here makes the subscriber's thread its owner, and using it as the
    // context of the connections runs their handlers there too. The call blocks so that the
    // pointer is set before main goes on.
    QMetaObject::invokeMethod(
        &onSubscriberThread,
        [&] {
            subscriber = new mqtt::MqttClient;
            mqtt::MqttClientSettings own = settings;
            own.clientId = QStringLiteral("bench-subscriber");
            subscriber->setSettings(own);
            QObject::connect(subscriber, &mqtt::MqttClient::connected, subscriber,
                             [&] { subscriber->subscribe(kTopic, 0); });
            // Opens the gate for the publisher. A broker doesn't keep QoS 0 messages for a
            // subscription that doesn't exist yet, so earlier ones would count as lost.
            QObject::connect(subscriber, &mqtt::MqttClient::subscribed, subscriber, [&] { subscribed = true; });
            QObject::connect(subscriber, &mqtt::MqttClient::messagesReceived, subscriber,
                             [&](const QList<mqtt::MqttMessage> &messages) {
                                 // Read once for the whole batch, so the time spent on its first
                                 // messages isn't added to the latency of the later ones.
                                 const qint64 now = nowNs();
                                 for (const mqtt::MqttMessage &m : messages) {
                                     qint64 sent = 0;
                                     std::memcpy(&sent, m.payload.constData(), sizeof sent);
                                     (m.payload[sizeof sent] ? bursts : paced).push_back(double(now - sent) / 1e6);
                                     ++received;
                                 }
                             });
            subscriber->connectToBroker();
        },
        Qt::BlockingQueuedConnection);

    mqtt::MqttClient publisher;
    // The two clients need different ids: a broker closes the existing connection when another
    // client connects with the same id.
    settings.clientId = QStringLiteral("bench-publisher");
    publisher.setSettings(settings);
    publisher.connectToBroker();

    int sent = 0;
    int tick = 0;
    QTimer ticker;
    // Qt's default coarse timer may shift a timeout by about 5% of the interval.
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(parser.value(QStringLiteral("period-ms")).toInt());
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Ticks before both sides are ready are skipped without being counted, so the burst
        // pattern starts with the first message.
        if (!subscribed || publisher.connectionState() != mqtt::MqttClient::State::Connected)
            return;
        ++tick;
        // With the defaults, ticks 5, 10 and so on send 100 messages and the others one, which
        // makes 104 per five ticks. The 10,000 messages take 485 ticks, and the last burst is cut
        // to 12. It is still marked as a burst, since the mark follows n and not the number sent.
        const int n = tick % burstEvery == 0 ? burstSize : 1;
        for (int i = 0; i < n && sent < count; ++i, ++sent)
            publisher.publish(kTopic, payload(n > 1), 0);
        if (sent >= count) {
            ticker.stop();
            // Leaves messages still on their way two seconds to arrive before the loop ends.
            QTimer::singleShot(2000, &app, &QCoreApplication::quit);
        }
    });
    ticker.start();
    app.exec();

    // The client is deleted on its own thread while that thread's loop can still answer the call.
    // After wait() nothing writes to the lists any more, so they can be read below without a lock.
    QMetaObject::invokeMethod(
        subscriber, [&] { delete subscriber; }, Qt::BlockingQueuedConnection);
    subscriberThread.quit();
    subscriberThread.wait();
    publisher.disconnectFromBroker();

    std::printf("sent %d, received %d (QoS 0, %d-byte payloads, loopback)\n", sent, received.load(), kPayloadSize);
    std::vector<double> all = paced;
    all.insert(all.end(), bursts.begin(), bursts.end());
    report("paced", paced);
    report("bursts", bursts);
    report("all", all);
    // QoS 0 allows messages to be lost, so a run counts as successful only if the numbers match.
    return received == sent ? 0 : 1;
}
