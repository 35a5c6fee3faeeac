/*
 * Feeds accelerometer samples to the app over an event channel, and takes injected samples and an
 * availability query over a method channel. Both sources end in the stream's send, which passes a
 * sample on only while a listener is active. Listening stores the sink and starts the sensor if
 * there is a real one; cancelling drops the sink and stops it. The two handlers and the registrar
 * share one stream object.
 */
#include "motion_sensors/native/motion_sensors_plugin.h"

#include "common/native_plugin.h"
#include "motion_sensors/motion_sensors_channel.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/event_channel.h"

#include <QAccelerometer>
#include <QLoggingCategory>
#include <QSensor>

#include <memory>
#include <optional>

Q_LOGGING_CATEGORY(MotionSensorsNativeLog, "plugins.motion_sensors")

namespace {

/// Whether a real accelerometer backend exists (the test backend of QtSensors does not count:
/// it reports made-up readings).
bool hardwareAccelerometer()
{
    const QList<QByteArray> ids = QSensor::sensorsForType(QAccelerometer::sensorType);
    for (const QByteArray &id : ids) {
        // One backend without the "dummy" prefix is enough; an empty list gives false.
        if (!id.startsWith("dummy"))
            return true;
    }
    return false;
}

QVariantMap sample(qreal x, qreal y, qreal z)
{
    return {{QStringLiteral("x"), x}, {QStringLiteral("y"), y}, {QStringLiteral("z"), z}};
}

/// The accelerometer stream: one listener at a time; samples from the sensor and injected ones
/// go to it alike.
class AccelerometerStream : public toolkit::StreamHandler
{
public:
    std::optional<toolkit::MethodResult> onListen(const QVariant &, const toolkit::EventSink &sink) override
    {
        // Stored before the sensor starts, so that the first reading already has somewhere to go.
        m_sink = sink;
        startSensor();
        // Returned even when no sensor runs, so injected samples can still be listened to.
        return std::nullopt;
    }

    void onCancel(const QVariant &) override
    {
        m_sink.reset();
        // The sensor object is kept for the next listener; it is null if no hardware was found.
        if (m_sensor)
            m_sensor->stop();
    }

    void send(const QVariantMap &event) const
    {
        // Samples that arrive with no listener are dropped, not queued.
        if (m_sink && m_sink->isActive())
            m_sink->success(event);
    }

private:
    void startSensor()
    {
        if (!hardwareAccelerometer())
            return;
        // Created and connected once, then reused. Connecting again on each listen would send
        // every reading several times.
        if (!m_sensor) {
            m_sensor = std::make_unique<QAccelerometer>();
            m_sensor->setAccelerationMode(QAccelerometer::Combined); // gravity included
            // Capturing this is sound because the stream owns the sensor, and the connection ends
            // when the sensor is destroyed.
            QObject::connect(m_sensor.get(), &QSensor::readingChanged, m_sensor.get(), [this] {
                const QAccelerometerReading *reading = m_sensor->reading();
                if (reading)
                    send(sample(reading->x(), reading->y(), reading->z()));
            });
        }
        if (!m_sensor->start())
            qCWarning(MotionSensorsNativeLog) << "the accelerometer did not start";
    }

    std::optional<toolkit::EventSink> m_sink;
    std::unique_ptr<QAccelerometer> m_sensor;
};

} // namespace

void MotionSensorsPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    if (!registrar)
        return;
    auto stream = std::make_shared<AccelerometerStream>();
    toolkit::EventChannel(QString::fromLatin1(plugins::motion_sensors::kAccelerometerEvents), registrar->messenger())
        .setStreamHandler(stream);
    plugins::setNativeHandler(registrar, QString::fromLatin1(plugins::motion_sensors::kChannel),
                              [stream](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                                  if (call.method == QLatin1String("inject")) {
                                      const QVariantMap args = call.arguments.toMap();
                                      // Missing axes count as 0. The call reports success even
                                      // when nobody is listening and the sample is dropped.
                                      stream->send(sample(args.value(QStringLiteral("x")).toDouble(),
                                                          args.value(QStringLiteral("y")).toDouble(),
                                                          args.value(QStringLiteral("z")).toDouble()));
                                      result.success();
                                  } else if (call.method == QLatin1String("isAvailable")) {
                                      result.success(hardwareAccelerometer());
                                  } else {
                                      result.notImplemented();
                                  }
                              });
    registrar->keep(stream);
}
