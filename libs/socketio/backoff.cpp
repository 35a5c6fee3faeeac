#include "socketio/backoff.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace socketio {
namespace {
// Beyond this many doublings every delay is capped anyway; stops the power from overflowing.
constexpr int kMaxDoublings = 30;
} // namespace

Backoff::Backoff(std::chrono::milliseconds base, std::chrono::milliseconds max, double factor, RandomSource random)
    : m_base(base)
    , m_max(max)
    , m_factor(std::clamp(factor, 0.0, 1.0))
    , m_random(std::move(random))
{
    if (!m_random)
        m_random = [] { return QRandomGenerator::global()->generateDouble(); };
}

std::chrono::milliseconds Backoff::next()
{
    double ms = double(m_base.count()) * std::pow(2.0, std::min(m_attempts, kMaxDoublings));
    ++m_attempts;
    if (m_factor > 0) {
        const double rand = std::clamp(m_random(), 0.0, 0.999999);
        const double deviation = std::floor(rand * m_factor * ms);
        // The tenths digit of the same draw picks the direction, as in the JS client.
        ms = (int(std::floor(rand * 10)) & 1) == 0 ? ms - deviation : ms + deviation;
    }
    return std::chrono::milliseconds(qint64(std::min(ms, double(m_max.count()))));
}

} // namespace socketio
