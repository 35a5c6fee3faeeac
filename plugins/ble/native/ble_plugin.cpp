/*
 * Wires the native side of the Bluetooth plugin to its two channels. Method calls go to one
 * backend, chosen once from the environment at registration, and its replies go back through the
 * result sender. Events take the other way: the backend's emitter hands them to the stream
 * handler, which forwards them to the current listener.
 */
#include "ble/native/ble_plugin.h"

#include "ble/ble_channel.h"
#include "ble/native/qt_ble_backend.h"
#include "ble/native/sim_ble_backend.h"
#include "common/native_plugin.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/event_channel.h"

#include <QLoggingCategory>

#include <memory>
#include <optional>

Q_LOGGING_CATEGORY(BlePluginLog, "plugins.ble")

namespace {

/// The event stream of the central: one listener (the client half) at a time.
class BleEventStream : public toolkit::StreamHandler
{
public:
    // A new listener replaces the previous sink.
    std::optional<toolkit::MethodResult> onListen(const QVariant &, const toolkit::EventSink &sink) override
    {
        m_sink = sink;
        return std::nullopt;
    }
    void onCancel(const QVariant &) override { m_sink.reset(); }
    void send(const QVariantMap &event) const
    {
        // Events that come while nobody listens are dropped, not queued.
        if (m_sink && m_sink->isActive())
            m_sink->success(event);
    }

private:
    std::optional<toolkit::EventSink> m_sink;
};

// An unset variable means the real adapter, "sim" means the simulator at the given URL, and any
// other text logs a warning and falls back to the adapter.
std::shared_ptr<BleBackend> makeBackend()
{
    const QString backend = qEnvironmentVariable("BOOTVANE_BLE_BACKEND", QStringLiteral("qt"));
    if (backend == QLatin1String("sim")) {
        const QString url = qEnvironmentVariable("BOOTVANE_BLE_SIM_URL");
        qCInfo(BlePluginLog) << "Bluetooth LE on the simulated air" << url;
        return std::make_shared<SimBleBackend>(QUrl(url));
    }
    if (backend != QLatin1String("qt"))
        qCWarning(BlePluginLog) << "unknown BOOTVANE_BLE_BACKEND" << backend << "- using the adapter";
    return std::make_shared<QtBleBackend>();
}

} // namespace

void BlePlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    if (!registrar)
        return;
    auto stream = std::make_shared<BleEventStream>();
    toolkit::EventChannel(QString::fromLatin1(plugins::ble::kEvents), registrar->messenger()).setStreamHandler(stream);
    std::shared_ptr<BleBackend> backend = makeBackend();
    // The emitter is set before the method handler, so no call reaches a backend that cannot emit.
    // It holds the stream weakly, so the backend does not keep it alive.
    backend->setEmitter([weak = std::weak_ptr<BleEventStream>(stream)](const QVariantMap &event) {
        if (const auto s = weak.lock())
            s->send(event);
    });
    // The handler's copy of `backend` shares ownership, so the backend lives as long as the
    // handler does.
    plugins::setNativeHandler(registrar, QString::fromLatin1(plugins::ble::kChannel),
                              [backend](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                                  backend->handle(call.method, call.arguments.toMap(),
                                                  [result](const toolkit::MethodResult &r) { result.send(r); });
                              });
    registrar->keep(stream);
    registrar->keep(backend);
}
