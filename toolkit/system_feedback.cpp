/*
 * Counts taps in one atomic; relaxed ordering suffices because no other data depends on it.
 */
#include "toolkit/system_feedback.h"

#include <atomic>

namespace toolkit {

namespace {
std::atomic<int> s_taps{0};
}

void SystemFeedback::forTap()
{
    s_taps.fetch_add(1, std::memory_order_relaxed);
}

int SystemFeedback::tapCount()
{
    return s_taps.load(std::memory_order_relaxed);
}

} // namespace toolkit
