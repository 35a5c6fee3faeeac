#pragma once

#include "widgets/clock_label_state.h"

#include <QtQml/qqmlregistration.h>

namespace app {

/// The state of CommonCountdownView.qml: a prefix and the time left until `targetTime`, or
/// another prefix and the time overdue. `finished` is emitted once per target when its time runs
/// out while the label is on screen.
///
///   CommonCountdownView { targetTime: order.planArriveTime; normalPrefix: "到站剩余";
///                         overtimePrefix: "到站已晚点"; onFinished: reload() }
class CommonCountdownViewState : public ClockLabelState
{
    Q_OBJECT
    QML_ELEMENT
    /// Epoch seconds; undefined, null or 0: no target (empty text, never finished).
    Q_PROPERTY(QVariant targetTime READ targetTimeValue WRITE setTargetTimeValue NOTIFY inputsChanged)
    Q_PROPERTY(QString normalPrefix READ normalPrefix WRITE setNormalPrefix NOTIFY inputsChanged)
    Q_PROPERTY(QString overtimePrefix READ overtimePrefix WRITE setOvertimePrefix NOTIFY inputsChanged)
public:
    static constexpr QRgb kNormalColor = 0xFF0855F2;
    static constexpr QRgb kOverdueColor = 0xFFFF0000;

    explicit CommonCountdownViewState(QObject *parent = nullptr);

    /// What the label shows for `target` at `nowSeconds`.
    [[nodiscard]] static LabelFace faceAt(std::optional<qint64> target, const QString &normalPrefix,
                                          const QString &overtimePrefix, qint64 nowSeconds);

    [[nodiscard]] std::optional<qint64> targetTime() const { return m_target; }
    void setTargetTime(std::optional<qint64> target);
    [[nodiscard]] QVariant targetTimeValue() const;
    void setTargetTimeValue(const QVariant &value) { setTargetTime(countdown::optionalSeconds(value)); }
    [[nodiscard]] QString normalPrefix() const { return m_normalPrefix; }
    void setNormalPrefix(const QString &prefix);
    [[nodiscard]] QString overtimePrefix() const { return m_overtimePrefix; }
    void setOvertimePrefix(const QString &prefix);

Q_SIGNALS:
    void inputsChanged();
    /// The target's time ran out: the left time reached 0, or went from above 0 to below it
    /// between two values seen in the foreground. At most once per target.
    void finished();

protected:
    LabelFace compute(qint64 nowSeconds, const LabelFace &current) override;
    void settled() override;
    /// Its end is reported while it is hidden too (a covered page still reloads on time).
    [[nodiscard]] bool keepsTimeWhileHidden() const override { return true; }

private:
    /// The last value seen, to tell a jump over the zero second from a value after a pause.
    struct Seen
    {
        qint64 target = 0;
        qint64 left = 0;
        int timersStarted = 0;
    };

    std::optional<qint64> m_target;
    QString m_normalPrefix;
    QString m_overtimePrefix;
    std::optional<Seen> m_seen;
    std::optional<qint64> m_finishedFor;
    bool m_finishDue = false;
};

} // namespace app
