#pragma once

#include "toolkit/binary_messenger.h"
#include "toolkit/event_channel.h"

#include <QObject>

#include <chrono>
#include <functional>

namespace app {

/// Detects shakes of the phone in the accelerometer stream: a sample whose magnitude (gravity
/// included) exceeds the threshold counts as a shake unless it comes too soon after the last
/// counted one; the count starts again after a long quiet spell. Every counted shake from the
/// minimum count on emits shaken().
class ShakeDetector : public QObject
{
    Q_OBJECT
public:
    /// Standard gravity, m/s².
    static constexpr double kGravity = 9.80665;
    /// A sample above this many g is a shake candidate.
    static constexpr double kShakeThresholdGravity = 2.7;
    /// A candidate sooner than this after the last counted shake (or the start) is ignored.
    static constexpr auto kShakeSlop = std::chrono::milliseconds(500);
    /// After this long without a counted shake the count starts again at 0.
    static constexpr auto kShakeCountReset = std::chrono::milliseconds(3000);
    /// Counted shakes needed before shaken() is emitted (one suffices).
    static constexpr int kMinimumShakeCount = 1;

    /// Milliseconds of a monotonic clock; replaceable for tests.
    using Clock = std::function<qint64()>;

    explicit ShakeDetector(QObject *parent = nullptr);
    ~ShakeDetector() override;

    void setClock(Clock clock) { m_clock = std::move(clock); }

    /// Starts listening to the accelerometer; the start counts as the last shake.
    void startListening();
    /// Stops listening; samples that still arrive are ignored.
    void stopListening();
    [[nodiscard]] bool isListening() const { return m_listening; }

    /// Handles one sample in m/s² (the stream calls this; tests may too).
    void onSample(double x, double y, double z);

    [[nodiscard]] int shakeCount() const { return m_shakeCount; }

Q_SIGNALS:
    void shaken();

private:
    Clock m_clock;
    toolkit::EventSubscription m_subscription;
    qint64 m_lastShake = 0;
    int m_shakeCount = 0;
    bool m_listening = false;
};

} // namespace app
