/*
 * Checks the reconnect delays with scripted random draws in place of real randomness, which makes
 * each delay exact. One test follows a fixed series through doubling, deviation, cap and reset.
 * The other sweeps a hundred draws over forty attempts and compares the delays with bounds it
 * computes itself.
 */
#include "socketio/backoff.h"
#include "socketio/options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace socketio;
using std::chrono::milliseconds;

namespace {

// Hands out the given draws in turn, then repeats the last.
Backoff::RandomSource draws(std::vector<double> values)
{
    // The lambda is mutable because it keeps its own position. The list must not be empty, as
    // size() - 1 would wrap around.
    return
        [values = std::move(values), i = std::size_t(0)]() mutable { return values[std::min(i++, values.size() - 1)]; };
}

TEST(BackoffTest, DoublesFromTheBaseAndMovesByTheDrawUpToTheMax)
{
    // 0.0: no deviation. 0.1 (odd tenths): +5% up. 0.8 (even tenths): -40% down.
    Backoff backoff(kReconnectBase, kReconnectMax, kRandomisationFactor, draws({0.0, 0.0, 0.1, 0.8, 0.8, 0.1}));
    EXPECT_EQ(backoff.next(), milliseconds(1000));
    EXPECT_EQ(backoff.next(), milliseconds(2000));
    EXPECT_EQ(backoff.next(), milliseconds(4200)); // 4000 + floor(0.1 * 0.5 * 4000)
    EXPECT_EQ(backoff.next(), milliseconds(4800)); // 8000 - 3200
    EXPECT_EQ(backoff.next(), milliseconds(5000)); // 16000 - 6400, capped
    EXPECT_EQ(backoff.attempts(), 5);
    backoff.reset();
    // The sixth draw, 0.1, applies to the base again: 1000 + 0.1 * 0.5 * 1000 = 1050.
    EXPECT_EQ(backoff.next(), milliseconds(1050)); // back at the base
}

TEST(BackoffTest, EveryDelayStaysWithinTheRandomisedBounds)
{
    for (int d = 0; d < 100; ++d) {
        const double draw = d / 100.0;
        Backoff backoff(kReconnectBase, kReconnectMax, kRandomisationFactor, draws({draw}));
        for (int attempt = 0; attempt < 40; ++attempt) {
            const double max = double(kReconnectMax.count());
            // Stopping the exponent at 30 keeps the nominal value finite and far above the cap.
            const double nominal = double(kReconnectBase.count()) * std::pow(2.0, std::min(attempt, 30));
            const double low = std::min(nominal * (1 - kRandomisationFactor), max);
            const double high = std::min(nominal * (1 + kRandomisationFactor), max);
            const auto delay = double(backoff.next().count());
            // Delays are whole milliseconds, so the lower bound is rounded down as well.
            EXPECT_GE(delay, std::floor(low)) << "draw " << draw << " attempt " << attempt;
            EXPECT_LE(delay, high) << "draw " << draw << " attempt " << attempt;
        }
    }
}

} // namespace
