/*
 * Turns accelerometer samples into shaken() signals. Each sample is reduced to a magnitude in g,
 * then has to pass a threshold and a minimum gap since the last counted shake. startListening()
 * resets the count and the reference time before it subscribes, so a new session is never judged
 * against an older one.
 */
#include "utils/shake_detector.h"

#include "motion_sensors/client/motion_sensors.h"
#include "toolkit/binary_messenger.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(ShakeDetectorLog, "app.shake")

namespace app {

namespace {
qint64 monotonicMillis()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.elapsed();
}
} // namespace

ShakeDetector::ShakeDetector(QObject *parent)
    : QObject(parent)
    , m_clock(monotonicMillis)
{
}

ShakeDetector::~ShakeDetector() = default;

void ShakeDetector::startListening()
{
    m_lastShake = m_clock();
    m_shakeCount = 0;
    m_listening = true;
    m_subscription.cancel(); // the platform hears the cancel before the new listen
    m_subscription = plugins::MotionSensors::accelerometerEvents(
        this, [this](const plugins::AccelerometerEvent &event) { onSample(event.x, event.y, event.z); });
}

void ShakeDetector::stopListening()
{
    m_listening = false;
    m_subscription.cancel();
}

void ShakeDetector::onSample(double x, double y, double z)
{
    if (!m_listening)
        return;
    // Gravity is part of the magnitude: a phone at rest gives about 1 g, and (0, 0, 26.6) gives
    // 2.71 g, just over the threshold.
    const double gForce = std::sqrt(x * x + y * y + z * z) / kGravity;
    if (gForce <= kShakeThresholdGravity)
        return;
    const qint64 now = m_clock();
    if (now - m_lastShake < kShakeSlop.count())
        return;
    // Compares with the previous counted shake, so it must come before m_lastShake is overwritten.
    if (now - m_lastShake > kShakeCountReset.count())
        m_shakeCount = 0;
    m_lastShake = now;
    ++m_shakeCount;
    qCDebug(ShakeDetectorLog) << "shake" << m_shakeCount;
    if (m_shakeCount >= kMinimumShakeCount)
        Q_EMIT shaken();
}

} // namespace app
