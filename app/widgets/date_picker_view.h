#pragma once

#include "pagekit/view.h"
#include "widgets/calendar_controller.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace app {

/// The date picker's parameters. Callbacks may be empty.
struct DatePickerOptions
{
    CalendarController::Options calendar;
    /// Range mode's result.
    std::function<void(QDate start, QDate end)> onRangeConfirm;
    /// Single-day mode's result.
    std::function<void(QDate day)> onDayConfirm;
    /// Part of the screen height the sheet's white box takes (the picker itself uses 0.8).
    qreal boxHeightRatio = 0.8;
};

/// The date picker's state: the calendar, the range and day it last reported, whether the list
/// was moved to its last month, and what the bottom panel and the confirm button show.
class DatePickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(bool isRange READ isRange CONSTANT)
    /// Weekday row, Sunday first: [{text ("日" … "六"), red}].
    Q_PROPERTY(QVariantList weekdays READ weekdays CONSTANT)
    /// The months listed, oldest first: [{title, year, month, blanks, days}].
    Q_PROPERTY(QVariantList months READ months CONSTANT)
    /// Bumped on every change of the selection; the cells re-read their style.
    Q_PROPERTY(int revision READ revision NOTIFY selectionChanged)
    /// The start as yyyy-MM-dd ("" while none).
    Q_PROPERTY(QString startText READ startText NOTIFY selectionChanged)
    /// The end as yyyy-MM-dd ("" while none: the panel shows "未选择").
    Q_PROPERTY(QString endText READ endText NOTIFY selectionChanged)
    /// Whether "确认查询" is drawn in the primary colour.
    Q_PROPERTY(bool confirmActive READ confirmActive NOTIFY selectionChanged)
    Q_PROPERTY(bool scrolledToEnd READ scrolledToEnd NOTIFY scrolledToEndChanged)
    Q_PROPERTY(qreal boxHeightRatio READ boxHeightRatio CONSTANT)
public:
    DatePickerState(DatePickerOptions options, const LocalClock &now, QObject *parent = nullptr);

    [[nodiscard]] const CalendarController &calendar() const { return *m_calendar; }
    [[nodiscard]] bool isRange() const { return m_options.calendar.mode == CalendarController::Mode::range; }
    [[nodiscard]] std::optional<QDate> rangeStart() const { return m_rangeStart; }
    [[nodiscard]] std::optional<QDate> rangeEnd() const { return m_rangeEnd; }
    [[nodiscard]] std::optional<QDate> chosenDay() const { return m_chosenDay; }
    [[nodiscard]] bool scrolledToEnd() const { return m_scrolledToEnd; }
    [[nodiscard]] qreal boxHeightRatio() const { return m_options.boxHeightRatio; }

    [[nodiscard]] static QVariantList weekdays();
    [[nodiscard]] QVariantList months() const;
    [[nodiscard]] int revision() const { return m_revision; }
    [[nodiscard]] QString startText() const;
    [[nodiscard]] QString endText() const;
    [[nodiscard]] bool confirmActive() const;

    /// The cell of a day: {text, background, color, curvedLeft, curvedRight, margin}.
    Q_INVOKABLE [[nodiscard]] QVariantMap cell(int year, int month, int day) const;
    [[nodiscard]] DayCellStyle cellStyle(QDate day) const;
    /// A tap on a day cell.
    Q_INVOKABLE void tap(int year, int month, int day);
    void tap(QDate day);
    /// "确认查询": with the range (or the day) complete, calls back and then closes the sheet;
    /// otherwise does nothing.
    Q_INVOKABLE void confirm();
    /// The close icon: closes the sheet without calling anything.
    Q_INVOKABLE void close();
    /// Called once the list has been moved to its last month.
    Q_INVOKABLE void markScrolledToEnd();

Q_SIGNALS:
    void selectionChanged();
    void scrolledToEndChanged();

private:
    DatePickerOptions m_options;
    std::optional<CalendarController> m_calendar;
    std::optional<QDate> m_rangeStart;
    std::optional<QDate> m_rangeEnd;
    std::optional<QDate> m_chosenDay;
    bool m_scrolledToEnd = false;
    int m_revision = 0;
};

/// The date picker in its white sheet box: DatePickerView.qml.
class DatePickerView : public pagekit::View
{
    Q_OBJECT
public:
    /// `now` defaults to the app clock's local time.
    explicit DatePickerView(DatePickerOptions options, const LocalClock &now = {});

    [[nodiscard]] DatePickerState *state() const { return m_state; }
    [[nodiscard]] QVariantMap initialProperties() const override;

    /// The app clock as local date and time (the system clock when no app clock runs).
    [[nodiscard]] static QDateTime appNow();

private:
    DatePickerState *m_state;
};

} // namespace app
