#include "common_item_header.h"

#include "app_theme.h"

namespace app {

CountDownViewState::CountDownViewState(QObject *parent) : ClockLabelState(parent)
{
    refresh();
}

LabelFace CountDownViewState::faceAt(std::optional<qint64> planFinishTime, qint64 nowSeconds)
{
    const QColor normal = QColor::fromRgba(AppTheme::kPrimary);
    if (!planFinishTime)
        return {{}, false, normal, {}};
    const qint64 left = *planFinishTime - nowSeconds;
    if (left < 0)
        return {QStringLiteral("超时") + countdown::overText(-left), true, QColor::fromRgba(kOverdueColor), {}};
    return {QStringLiteral("剩余") + countdown::leftText(left), false, normal, {}};
}

LabelFace CountDownViewState::compute(qint64 nowSeconds, const LabelFace &)
{
    return faceAt(m_planFinishTime, nowSeconds);
}

void CountDownViewState::setPlanFinishTime(std::optional<qint64> seconds)
{
    if (assign(m_planFinishTime, seconds)) {
        Q_EMIT inputsChanged();
        refresh();
    }
}

QVariant CountDownViewState::planFinishTimeValue() const
{
    return m_planFinishTime ? QVariant(*m_planFinishTime) : QVariant();
}

} // namespace app
