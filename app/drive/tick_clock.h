#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>

namespace app {

/// The beat of a remote-control loop. Each callback gets the tick number: the count of whole
/// periods since start(), periods missed while the thread was busy included, so a tick that
/// comes 200 ms late after tick 29 carries 31 or 32, not 30. Tick numbers only grow, by at least
/// one per callback. Tests drive the loop in virtual time through their own clock.
class TickClock
{
public:
    using OnTick = std::function<void(qint64 tick)>;

    virtual ~TickClock() = default;

    /// Starts counting from 0 now; the first callback carries 1. A running clock starts over.
    virtual void start(std::chrono::milliseconds period, OnTick onTick) = 0;
    /// No more callbacks, not even one already due.
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;

    /// A precise QTimer of the current thread's event loop, counted on the monotonic clock.
    [[nodiscard]] static std::unique_ptr<TickClock> create();

    /// The tick number of a callback `elapsed` after the start, given the previous one: whole
    /// periods, a callback up to a tenth of a period early counting as on time, and never less
    /// than previous + 1.
    [[nodiscard]] static qint64 tickNumber(std::chrono::nanoseconds elapsed, std::chrono::milliseconds period,
                                           qint64 previous);
};

} // namespace app
