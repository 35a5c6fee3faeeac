/*
 * Wraps a QTimer whose timeout calls the stored callback, and hands it out behind the
 * PeriodicTimer interface. Ticks need a running event loop on the thread that created the timer.
 */
#include "periodic_timer.h"

#include <QTimer>

namespace app {

namespace {

class QtPeriodicTimer final : public PeriodicTimer
{
public:
    QtPeriodicTimer()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // A copy: the callback may stop or restart this timer.
            const std::function<void()> onTick = m_onTick;
            if (onTick)
                onTick();
        });
    }

    void start(std::chrono::milliseconds period, std::function<void()> onTick) override
    {
        // Replaces the callback a running tick may belong to; the lambda's copy keeps that one
        // alive until it returns.
        m_onTick = std::move(onTick);
        m_timer.start(period);
    }

    void stop() override { m_timer.stop(); }

    [[nodiscard]] bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_onTick;
};

} // namespace

std::unique_ptr<PeriodicTimer> PeriodicTimer::create()
{
    return std::make_unique<QtPeriodicTimer>();
}

} // namespace app
