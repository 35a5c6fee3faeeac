#pragma once

#include "pagekit/view.h"

#include <QDateTime>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace app {

/// The state of the return-time sheet: its rows, built once when it opens, and the highlighted
/// row. A tap closes the sheet with "" (return at once) or the row's "HH:mm".
class TimePickerBottomSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its sheet")
    Q_PROPERTY(QStringList timeSlots READ timeSlots CONSTANT)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedChanged)
public:
    static inline const QString kImmediate = QStringLiteral("取货完成，立即返回");
    static constexpr int kRowHeight = 48;

    TimePickerBottomSheetState(QString currentValue, std::optional<QDateTime> firstTime, bool newPlan,
                               const QDateTime &now = QDateTime::currentDateTime(), QObject *parent = nullptr);

    [[nodiscard]] QStringList timeSlots() const { return m_timeSlots; }
    [[nodiscard]] int selectedIndex() const { return m_selectedIndex; }

    /// The rows: the immediate return for a new plan, then every 10 minutes from the start to
    /// today's 23:40. The start is the first time (minute cut to tens) or, without one, now cut
    /// to tens plus 30 minutes; a start before today begins at today's 00:00.
    [[nodiscard]] static QStringList generateTimeSlots(const QDateTime &now, const std::optional<QDateTime> &firstTime,
                                                       bool newPlan);
    /// After the first layout: highlights the row equal to the current value and returns the
    /// offset to jump to (index × 48), or -1 when no row equals it.
    Q_INVOKABLE int afterFirstLayout();
    /// A tap on row `index`: closes the sheet with its result.
    Q_INVOKABLE void choose(int index);
    [[nodiscard]] static QString resultOf(const QString &row) { return row == kImmediate ? QString() : row; }

Q_SIGNALS:
    void selectedChanged();

private:
    QString m_currentValue;
    QStringList m_timeSlots;
    int m_selectedIndex = 0;
};

/// The return-time picker as a bottom sheet; its arguments: "currentValue", "firstTime"
/// (QDateTime, absent when none), "newPlan".
class TimePickerBottomSheet : public pagekit::View
{
    Q_OBJECT
public:
    TimePickerBottomSheet();
    ~TimePickerBottomSheet() override;
    [[nodiscard]] QVariantMap initialProperties() const override;
    [[nodiscard]] TimePickerBottomSheetState *state() const { return m_state.get(); }

private:
    std::unique_ptr<TimePickerBottomSheetState> m_state;
};

} // namespace app
