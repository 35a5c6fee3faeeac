// libFuzzer target: arbitrary payloads into the state reader of a cellular control panel that
// is connected, granted and past its brake phase. It must never crash or throw, keep lateCount
// within 0-3, and leave the panel's members valid.
#include "drive/remote_control_panel_state.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

class NullTransport final : public app::RemoteControlTransport
{
public:
    [[nodiscard]] app::RemoteControlTopics topics() const override { return {}; }
    void start(qint64, Callbacks callbacks) override { this->callbacks = std::move(callbacks); }
    bool send(const QByteArray &) override { return !closed; }
    void close() override { closed = true; }
    [[nodiscard]] bool isClosed() const override { return closed; }
    [[nodiscard]] bool isConnected() const override { return !closed; }

    Callbacks callbacks;
    bool closed = false;
};

class StepClock final : public app::TickClock
{
public:
    void start(std::chrono::milliseconds, OnTick tick) override
    {
        onTick = std::move(tick);
        active = true;
    }
    void stop() override { active = false; }
    [[nodiscard]] bool isActive() const override { return active; }
    OnTick onTick;
    bool active = false;
};

constexpr qint64 kNow = 1'797'413'511'000;
constexpr qint64 kUser = 7002;

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "rc_state_json_fuzzer";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    // The loop's log lines would only slow the runs down.
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return true;
    }();
    (void)quiet;

    auto transportOwned = std::make_unique<NullTransport>();
    NullTransport *transport = transportOwned.get();
    auto clockOwned = std::make_unique<StepClock>();
    StepClock *clock = clockOwned.get();
    app::RemoteControlPanelState::Environment environment;
    environment.transport = std::move(transportOwned);
    environment.tickClock = std::move(clockOwned);
    qint64 now = kNow;
    environment.epochMs = [&now] { return now; };
    environment.hooks.pageIsTop = [] { return true; };
    app::RemoteControlPanelState panel(301, QStringLiteral("无人车01"), kUser, false, std::move(environment));
    panel.firstShow();
    transport->callbacks.connected();
    const auto granted = [&now] {
        return QStringLiteral(R"({"driving_mode":8,"source":1,"remote_cmd_timestamp":%1,"remote_client_id":%2})")
            .arg(double(now) / 1000.0, 0, 'f', 3)
            .arg(kNow + kUser)
            .toUtf8();
    };
    // Granted and past the brake phase, the vehicle answering every tick.
    for (int i = 0; i < 40 && clock->active; ++i) {
        panel.readStates({granted()});
        now += 100;
        clock->onTick(i + 1);
    }
    check(panel.controlObtained() && !panel.linkClosed());

    // The input, split at the first 0x00 into up to two messages of one delivery and a second
    // delivery, so that both "first of a delivery" and repeated reading are exercised.
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\0');
    const QByteArray first = split < 0 ? input : input.left(split);
    const QByteArray second = split < 0 ? QByteArray() : input.mid(split + 1);
    panel.readStates({first, second});
    panel.readStates({second});
    panel.readStates({first});
    if (clock->active) {
        now += 100;
        clock->onTick(41);
    }

    check(panel.lateCount() >= 0 && panel.lateCount() <= 3);
    check(!panel.stateMode().isEmpty());
    check(panel.drivingMode() >= std::numeric_limits<qint64>::min());
    check(std::isfinite(panel.steer()) && std::isfinite(panel.throttleInput()));
    check(panel.steer() >= -1 && panel.steer() <= 1);
    if (panel.lastRemoteTs())
        check(std::isfinite(*panel.lastRemoteTs()));
    check(panel.command().uniqueclientid() == kNow + kUser);
    return 0;
}
