/*
 * Produces a label with the time elapsed since a given start, or an empty one without a start.
 * Both setters store the input, signal the change and refresh the label, and compute() passes the
 * stored inputs to the static faceAt().
 */
#include "counter_view.h"

#include "utils/num_display_util.h"

namespace app {

CounterViewState::CounterViewState(QObject *parent)
    : ClockLabelState(parent)
{
    // Called here because a virtual call in the base constructor could not reach this class's
    // compute().
    refresh();
}

LabelFace CounterViewState::faceAt(std::optional<qint64> workingStateTime, const QColor &color, qint64 nowSeconds)
{
    if (!workingStateTime)
        return {{}, false, color, {}};
    // A start of 1000 at time 1065 formats 65 seconds.
    return {NumDisplayUtil::durationSecondDisPlay(nowSeconds - *workingStateTime), false, color, {}};
}

LabelFace CounterViewState::compute(qint64 nowSeconds, const LabelFace &)
{
    return faceAt(m_workingStateTime, m_textColor, nowSeconds);
}

void CounterViewState::setWorkingStateTime(std::optional<qint64> seconds)
{
    if (assign(m_workingStateTime, seconds)) {
        Q_EMIT inputsChanged();
        refresh();
    }
}

QVariant CounterViewState::workingStateTimeValue() const
{
    return m_workingStateTime ? QVariant(*m_workingStateTime) : QVariant();
}

void CounterViewState::setTextColor(const QColor &color)
{
    if (assign(m_textColor, color)) {
        Q_EMIT inputsChanged();
        refresh();
    }
}

} // namespace app
