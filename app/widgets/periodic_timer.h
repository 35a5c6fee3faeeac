#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace app {

/// A periodic timer of the UI event loop behind an interface, so that tests of the elements that
/// own one can drive it tick by tick.
class PeriodicTimer
{
public:
    virtual ~PeriodicTimer() = default;

    /// Calls `onTick` every `period` from now on; a running timer starts over.
    virtual void start(std::chrono::milliseconds period, std::function<void()> onTick) = 0;
    /// No more ticks, not even one already due; nothing when stopped.
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;

    /// A precise QTimer on the current thread's event loop.
    [[nodiscard]] static std::unique_ptr<PeriodicTimer> create();
};

} // namespace app
