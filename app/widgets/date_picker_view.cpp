/*
 * Keeps the state of the date sheet and turns it into the texts, maps and cell styles its QML view
 * draws. A tap goes to the calendar, whose callbacks write the chosen range or day into the state;
 * the revision is then raised so that the view reads everything again. Confirming hands the stored
 * choice to the caller's callback and goes back in the navigator, while closing only goes back.
 * The view owns the state and supplies the app clock when it is given none.
 */
#include "widgets/date_picker_view.h"

#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "pagekit/observable.h"
#include "services/time_center_service.h"

#include <QLocale>

namespace app {

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

QLocale chinese()
{
    return QLocale(QLocale::Chinese, QLocale::China);
}

} // namespace

DatePickerState::DatePickerState(DatePickerOptions options, const LocalClock &now, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    // The calendar reports the opening choice through the same callbacks as later taps, so the
    // panel shows it at once.
    CalendarController::Callbacks callbacks;
    callbacks.onDay = [this](QDate day) { m_chosenDay = day; };
    // An empty `end` is stored as it comes, so a report with only a start also wipes the end of an
    // earlier range and confirm() waits for a new one.
    callbacks.onRange = [this](QDate start, std::optional<QDate> end) {
        m_rangeStart = start;
        m_rangeEnd = end;
    };
    // Built here and not in the initializer list: m_calendar is declared before the range and day
    // members, so callbacks fired during its construction would otherwise write to members not yet
    // initialised.
    m_calendar.emplace(m_options.calendar, std::move(callbacks), now);
}

QVariantList DatePickerState::weekdays()
{
    const QLocale locale = chinese();
    QVariantList out;
    // Qt counts weekdays from 1 (Monday) to 7 (Sunday), so 7 goes first to start the row on
    // Sunday.
    for (int weekday : {7, 1, 2, 3, 4, 5, 6}) {
        const QString name = locale.dayName(weekday, QLocale::ShortFormat);
        const bool red = name.endsWith(QStringLiteral("周六")) || name == QStringLiteral("周日");
        // Drops the first character of the short name: "周日" becomes "日".
        out.append(QVariantMap{{QStringLiteral("text"), name.mid(1, 1)}, {QStringLiteral("red"), red}});
    }
    return out;
}

QVariantList DatePickerState::months() const
{
    const QLocale locale = chinese();
    QVariantList out;
    for (const CalendarController::Month &month : m_calendar->months()) {
        out.append(QVariantMap{
            {QStringLiteral("title"), locale.monthName(month.month, QLocale::LongFormat) + QLatin1Char(' ')
                                          + QStringLiteral("%1").arg(month.year, 4, 10, QLatin1Char('0'))},
            {QStringLiteral("year"), month.year},
            {QStringLiteral("month"), month.month},
            {QStringLiteral("blanks"), month.leadingBlanks},
            {QStringLiteral("days"), month.dayCount},
        });
    }
    return out;
}

QString DatePickerState::startText() const
{
    return m_rangeStart ? m_rangeStart->toString(kDayFormat) : QString();
}

QString DatePickerState::endText() const
{
    return m_rangeEnd ? m_rangeEnd->toString(kDayFormat) : QString();
}

bool DatePickerState::confirmActive() const
{
    // Single-day mode reports active even while no day is chosen; confirm() makes its own check
    // and then does nothing.
    return !isRange() || (m_rangeStart && m_rangeEnd);
}

DayCellStyle DatePickerState::cellStyle(QDate day) const
{
    return dayCellStyle(m_calendar->cell(day), m_options.calendar.mode, m_rangeStart, m_rangeEnd);
}

QVariantMap DatePickerState::cell(int year, int month, int day) const
{
    const DayCellStyle style = cellStyle(QDate(year, month, day));
    return {
        {QStringLiteral("text"), QString::number(day)},
        {QStringLiteral("background"), style.background},
        {QStringLiteral("color"), style.number},
        {QStringLiteral("curvedLeft"), style.curvedLeft},
        {QStringLiteral("curvedRight"), style.curvedRight},
        {QStringLiteral("margin"), style.margin},
    };
}

void DatePickerState::tap(int year, int month, int day)
{
    tap(QDate(year, month, day));
}

void DatePickerState::tap(QDate day)
{
    // A tap the calendar turns down changes no revision and sends no signal, so the cells are not
    // restyled for nothing.
    if (!m_calendar->tap(day))
        return;
    // cell() is a plain call without a notify signal, so a binding that also reads the revision is
    // what makes the cells ask again. It must change before the signal goes out.
    ++m_revision;
    Q_EMIT selectionChanged();
}

void DatePickerState::confirm()
{
    if (isRange()) {
        if (!m_rangeStart || !m_rangeEnd)
            return;
        // The callback and the dates are copied to locals because the callback may close the sheet
        // and destroy this object while it runs. For the same reason nothing after the call
        // touches a member.
        const auto onConfirm = m_options.onRangeConfirm;
        const QDate start = *m_rangeStart;
        const QDate end = *m_rangeEnd;
        if (onConfirm)
            onConfirm(start, end);
    } else {
        if (!m_chosenDay)
            return;
        const auto onConfirm = m_options.onDayConfirm;
        const QDate day = *m_chosenDay;
        if (onConfirm)
            onConfirm(day);
    }
    pagekit::Navigator::instance().back();
}

void DatePickerState::close()
{
    pagekit::Navigator::instance().back();
}

void DatePickerState::markScrolledToEnd()
{
    pagekit::assign(this, m_scrolledToEnd, true, &DatePickerState::scrolledToEndChanged);
}

DatePickerView::DatePickerView(DatePickerOptions options, const LocalClock &now)
    : View(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/DatePickerView.qml")))
    , m_state(new DatePickerState(std::move(options), now ? now : LocalClock(&DatePickerView::appNow), this))
{
    // The state is a child of this view and is deleted with it, so the QML engine must not take
    // ownership of it.
    keepCppOwned(m_state);
}

QVariantMap DatePickerView::initialProperties() const
{
    return {{QStringLiteral("picker"), QVariant::fromValue(m_state)}};
}

QDateTime DatePickerView::appNow()
{
    // The milliseconds count from the epoch and are converted to the device's time zone, so the
    // date taken from the result changes at local midnight.
    if (auto clock = pagekit::Container::instance().find<TimeCenterService>())
        return QDateTime::fromMSecsSinceEpoch(clock->mCurrentMillis());
    return QDateTime::currentDateTime();
}

} // namespace app
