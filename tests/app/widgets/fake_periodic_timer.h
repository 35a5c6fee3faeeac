#pragma once

#include "widgets/periodic_timer.h"

#include <chrono>
#include <functional>
#include <memory>

/// A periodic timer that ticks only when the test says so. The test keeps the handle; the element
/// owns the timer, and the handle still answers after the element is gone.
class FakePeriodicTimer final : public app::PeriodicTimer
{
public:
    struct Handle
    {
        bool active = false;
        std::chrono::milliseconds period{0};
        std::function<void()> onTick;

        /// Up to `count` ticks, as long as the timer runs.
        void fire(int count = 1)
        {
            for (int i = 0; i < count && active; ++i) {
                const std::function<void()> tick = onTick;
                tick();
            }
        }
    };

    explicit FakePeriodicTimer(std::shared_ptr<Handle> handle)
        : m_handle(std::move(handle))
    {
    }

    /// Like a QTimer, a destroyed timer never ticks again.
    ~FakePeriodicTimer() override { m_handle->active = false; }

    void start(std::chrono::milliseconds period, std::function<void()> onTick) override
    {
        m_handle->active = true;
        m_handle->period = period;
        m_handle->onTick = std::move(onTick);
    }
    void stop() override { m_handle->active = false; }
    [[nodiscard]] bool isActive() const override { return m_handle->active; }

private:
    std::shared_ptr<Handle> m_handle;
};
