#pragma once

#include "widgets/clock_label_state.h"

#include <QtQml/qqmlregistration.h>

namespace app {

/// The state of the order card's CountDownView.qml: "剩余" with the time left until the order's
/// `planFinishTime`, or "超时" with the time overdue. Without a `planFinishTime` it shows nothing.
class CountDownViewState : public ClockLabelState
{
    Q_OBJECT
    QML_ELEMENT
    /// Epoch seconds; undefined or null: none.
    Q_PROPERTY(QVariant planFinishTime READ planFinishTimeValue WRITE setPlanFinishTimeValue NOTIFY inputsChanged)
public:
    static constexpr QRgb kOverdueColor = 0xFFFF0000;

    explicit CountDownViewState(QObject *parent = nullptr);

    [[nodiscard]] static LabelFace faceAt(std::optional<qint64> planFinishTime, qint64 nowSeconds);

    [[nodiscard]] std::optional<qint64> planFinishTime() const { return m_planFinishTime; }
    void setPlanFinishTime(std::optional<qint64> seconds);
    [[nodiscard]] QVariant planFinishTimeValue() const;
    void setPlanFinishTimeValue(const QVariant &value) { setPlanFinishTime(countdown::optionalSeconds(value)); }

Q_SIGNALS:
    void inputsChanged();

protected:
    LabelFace compute(qint64 nowSeconds, const LabelFace &current) override;

private:
    std::optional<qint64> m_planFinishTime;
};

} // namespace app
