#pragma once

#include "widgets/clock_label_state.h"

#include <QtQml/qqmlregistration.h>

namespace app {

/// The state of CounterView.qml: how long since `workingStateTime` (a person's working state
/// began), as NumDisplayUtil::durationSecondDisPlay writes it, in `textColor`. Without a
/// `workingStateTime` it shows nothing.
class CounterViewState : public ClockLabelState
{
    Q_OBJECT
    QML_ELEMENT
    /// Epoch seconds; undefined or null: none.
    Q_PROPERTY(QVariant workingStateTime READ workingStateTimeValue WRITE setWorkingStateTimeValue NOTIFY inputsChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY inputsChanged)
public:
    static constexpr QRgb kDefaultColor = 0xFF333333;

    explicit CounterViewState(QObject *parent = nullptr);

    [[nodiscard]] static LabelFace faceAt(std::optional<qint64> workingStateTime, const QColor &color,
                                          qint64 nowSeconds);

    [[nodiscard]] std::optional<qint64> workingStateTime() const { return m_workingStateTime; }
    void setWorkingStateTime(std::optional<qint64> seconds);
    [[nodiscard]] QVariant workingStateTimeValue() const;
    void setWorkingStateTimeValue(const QVariant &value) { setWorkingStateTime(countdown::optionalSeconds(value)); }
    [[nodiscard]] QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);

Q_SIGNALS:
    void inputsChanged();

protected:
    LabelFace compute(qint64 nowSeconds, const LabelFace &current) override;

private:
    std::optional<qint64> m_workingStateTime;
    QColor m_textColor = QColor::fromRgba(kDefaultColor);
};

} // namespace app
