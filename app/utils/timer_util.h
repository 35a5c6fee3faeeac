#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace app {

/// A periodic timer that calls its tick callback with a tick count: once at once with tick 0
/// when started, then on every expiry of its period.
class TimerUtil : public QObject
{
    Q_OBJECT
public:
    static constexpr auto kDefaultPeriod = std::chrono::milliseconds(1);

    explicit TimerUtil(std::function<void(qint64 tick)> onTick, std::chrono::milliseconds period = kDefaultPeriod,
                       QObject *parent = nullptr);

    /// Starts ticking; does nothing when already active.
    void startTimer();
    /// Stops the periodic timer and clears the active flag.
    void cancel();
    [[nodiscard]] bool isActive() const { return m_active; }

private:
    std::function<void(qint64)> m_onTick;
    QTimer m_timer;
    qint64 m_tick = 0;
    bool m_active = false;
};

} // namespace app
