#pragma once

#include <chrono>
#include <functional>

namespace socketio {

/// Reconnection delays: base·2^attempt, moved at random by ±factor, capped at max (as the JS
/// client does).
class Backoff
{
public:
    /// Returns a number in [0, 1); tests inject a fixed sequence.
    using RandomSource = std::function<double()>;

    /// An empty `random` uses the process-wide generator.
    Backoff(std::chrono::milliseconds base, std::chrono::milliseconds max, double factor, RandomSource random = {});

    /// The delay before the next attempt; counts the attempt.
    std::chrono::milliseconds next();
    /// Back to the first delay (after a connection was made).
    void reset() { m_attempts = 0; }
    /// Delays handed out since the last reset.
    [[nodiscard]] int attempts() const { return m_attempts; }

private:
    std::chrono::milliseconds m_base;
    std::chrono::milliseconds m_max;
    double m_factor;
    RandomSource m_random;
    int m_attempts = 0;
};

} // namespace socketio
