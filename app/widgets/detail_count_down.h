#pragma once

#include "widgets/clock_label_state.h"

#include <QtQml/qqmlregistration.h>

namespace app {

/// The dispatch-window countdowns of the rider pages and the station vehicle page. The three
/// copies differ only in their label and text table:
///
/// | copy        | label               | left ≥ 60  | 0 ≤ left < 60 | left < 0 (o = −left)                |
/// |-------------|---------------------|------------|---------------|-------------------------------------|
/// | RiderPlain  | "等待出发   "        | 剩余m分    | 剩余left秒    | 超时⌊o/60⌋分                         |
/// | RiderMap    | "剩余派单时间   "     | m分        | left秒        | 超时⌊o/60⌋分                         |
/// | Vehicle     | "车辆剩余派单时间   " | m分        | left秒        | 超时o秒 while o ≤ 59, else 超时⌊o/60⌋分 |
///
/// The text follows the app clock's whole seconds and is set only when it changes. A new end
/// time is read at the next second (the first one is shown at once).
class DetailCountDownState : public ClockLabelState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Copy copy READ copy WRITE setCopy NOTIFY copyChanged)
    /// End of the window, epoch seconds; undefined or null: none (no text).
    Q_PROPERTY(QVariant endTime READ endTimeValue WRITE setEndTimeValue NOTIFY endTimeChanged)
    Q_PROPERTY(QString label READ label NOTIFY copyChanged)
public:
    enum class Copy { RiderPlain, RiderMap, Vehicle };
    Q_ENUM(Copy)

    static constexpr QRgb kTextColor = 0xFFFF0000;

    explicit DetailCountDownState(QObject *parent = nullptr);

    /// The text of `copy` with `left` seconds to the end (negative once past it).
    [[nodiscard]] static QString textFor(Copy copy, qint64 left);
    /// The text of `copy` for `endTime` at `nowSeconds` (empty without an end time).
    [[nodiscard]] static QString textAt(Copy copy, std::optional<qint64> endTime, qint64 nowSeconds);
    [[nodiscard]] static QString labelOf(Copy copy);

    [[nodiscard]] Copy copy() const { return m_copy; }
    void setCopy(Copy copy);
    [[nodiscard]] QString label() const { return labelOf(m_copy); }
    [[nodiscard]] std::optional<qint64> endTime() const { return m_endTime; }
    void setEndTime(std::optional<qint64> endTime);
    [[nodiscard]] QVariant endTimeValue() const;
    void setEndTimeValue(const QVariant &value) { setEndTime(countdown::optionalSeconds(value)); }

Q_SIGNALS:
    void copyChanged();
    void endTimeChanged();

protected:
    LabelFace compute(qint64 nowSeconds, const LabelFace &current) override;

private:
    Copy m_copy = Copy::RiderMap;
    std::optional<qint64> m_endTime;
    /// Set once a face was computed from an end time; inputs changed later wait for the clock.
    bool m_started = false;
};

} // namespace app
