/*
 * Turns the end of a dispatch window and the clock's epoch seconds into a countdown or overtime
 * text. Until an end time has been computed, changed inputs refresh the face at once; after that
 * the setters only store and signal, and compute() picks the change up when it next runs.
 */
#include "detail_count_down.h"

namespace app {

DetailCountDownState::DetailCountDownState(QObject *parent)
    : ClockLabelState(parent)
{
}

QString DetailCountDownState::textFor(Copy copy, qint64 left)
{
    if (left < 0) {
        const qint64 over = -left;
        // At 59 seconds over, Vehicle reads "超时59秒" and at 60 "超时1分"; the rider copies divide from
        // the start, so 45 seconds over reads "超时0分".
        if (copy == Copy::Vehicle && over <= 59)
            return QStringLiteral("超时") + QString::number(over) + QStringLiteral("秒");
        return QStringLiteral("超时") + QString::number(over / 60) + QStringLiteral("分");
    }
    const QString prefix = copy == Copy::RiderPlain ? QStringLiteral("剩余") : QString();
    return prefix + countdown::leftText(left);
}

QString DetailCountDownState::textAt(Copy copy, std::optional<qint64> endTime, qint64 nowSeconds)
{
    return endTime ? textFor(copy, *endTime - nowSeconds) : QString();
}

QString DetailCountDownState::labelOf(Copy copy)
{
    switch (copy) {
    case Copy::RiderPlain:
        return QStringLiteral("等待出发   ");
    case Copy::RiderMap:
        return QStringLiteral("剩余派单时间   ");
    case Copy::Vehicle:
        return QStringLiteral("车辆剩余派单时间   ");
    }
    return {};
}

void DetailCountDownState::setCopy(Copy copy)
{
    if (assign(m_copy, copy)) {
        Q_EMIT copyChanged();
        if (!m_started)
            refresh();
    }
}

void DetailCountDownState::setEndTime(std::optional<qint64> endTime)
{
    if (assign(m_endTime, endTime)) {
        Q_EMIT endTimeChanged();
        // Later changes are read at the next second of the clock.
        if (!m_started)
            refresh();
    }
}

QVariant DetailCountDownState::endTimeValue() const
{
    return m_endTime ? QVariant(*m_endTime) : QVariant();
}

LabelFace DetailCountDownState::compute(qint64 nowSeconds, const LabelFace &)
{
    // Once set this stays set: clearing the end time later does not bring back the immediate
    // refresh.
    m_started = m_started || m_endTime.has_value();
    // The comparison is strict, as in textFor(): when the end equals now, 0 seconds are left and
    // it is not yet overtime.
    return {
        textAt(m_copy, m_endTime, nowSeconds), m_endTime && *m_endTime < nowSeconds, QColor::fromRgba(kTextColor), {}};
}

} // namespace app
