/*
 * Works out what a countdown to a target second shows and decides when it has run out. A setter
 * stores its input, signals inputsChanged and calls refresh(), which leads to compute(). There a
 * finish is only marked in m_finishDue; settled() emits it once the new face is in place, so a
 * slot never meets the old text.
 */
#include "common_countdown_view.h"

#include "services/time_center_service.h"

namespace app {

namespace {
bool hasTarget(std::optional<qint64> target)
{
    // The order models read an absent time as 0: no target either.
    return target && *target != 0;
}
} // namespace

CommonCountdownViewState::CommonCountdownViewState(QObject *parent)
    : ClockLabelState(parent)
{
    // Called here because a virtual call from the base constructor could not reach this class's
    // compute().
    refresh();
}

LabelFace CommonCountdownViewState::faceAt(std::optional<qint64> target, const QString &normalPrefix,
                                           const QString &overtimePrefix, qint64 nowSeconds)
{
    if (!hasTarget(target))
        return {{}, false, QColor::fromRgba(kNormalColor), {}};
    const qint64 left = *target - nowSeconds;
    if (left < 0)
        return {overtimePrefix + countdown::overText(-left), true, QColor::fromRgba(kOverdueColor), {}};
    return {normalPrefix + countdown::leftText(left), false, QColor::fromRgba(kNormalColor), {}};
}

LabelFace CommonCountdownViewState::compute(qint64 nowSeconds, const LabelFace &)
{
    if (hasTarget(m_target)) {
        const qint64 left = *m_target - nowSeconds;
        // After a pause the clock starts a new timer: the value before it says nothing about
        // what happened in between, so a zero second passed in the background fires nothing.
        const int timers = clock() ? clock()->timersStarted() : 0;
        // With the same target and timer, left going from 2 to -1 counts as reaching the end; a
        // first value of -1 does not, since nothing above zero was seen.
        const bool jumpedOverZero = left < 0 && m_seen && m_seen->target == *m_target && m_seen->timersStarted == timers
                                    && m_seen->left > 0;
        m_seen = Seen{*m_target, left, timers};
        // A prefix change within the zero second computes again; m_finishedFor then already holds
        // the target, so no second finish is marked.
        if ((left == 0 || jumpedOverZero) && m_finishedFor != m_target) {
            m_finishedFor = m_target;
            m_finishDue = true;
        }
    }
    return faceAt(m_target, m_normalPrefix, m_overtimePrefix, nowSeconds);
}

void CommonCountdownViewState::settled()
{
    if (m_finishDue) {
        // Cleared before the emit, because a slot that changes an input brings control back here.
        m_finishDue = false;
        Q_EMIT finished();
    }
}

void CommonCountdownViewState::setTargetTime(std::optional<qint64> target)
{
    if (target == m_target)
        return;
    m_target = target;
    m_seen.reset();
    Q_EMIT inputsChanged();
    refresh();
}

QVariant CommonCountdownViewState::targetTimeValue() const
{
    return m_target ? QVariant(*m_target) : QVariant();
}

void CommonCountdownViewState::setNormalPrefix(const QString &prefix)
{
    if (assign(m_normalPrefix, prefix)) {
        Q_EMIT inputsChanged();
        refresh();
    }
}

void CommonCountdownViewState::setOvertimePrefix(const QString &prefix)
{
    if (assign(m_overtimePrefix, prefix)) {
        Q_EMIT inputsChanged();
        refresh();
    }
}

} // namespace app
