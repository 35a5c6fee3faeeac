#include "modules/vehicle_task_edit/views/time_picker_bottom_sheet/time_picker_bottom_sheet.h"

#include "pagekit/navigator.h"

#include <QQuickItem>

namespace app {

TimePickerBottomSheetState::TimePickerBottomSheetState(QString currentValue, std::optional<QDateTime> firstTime,
                                                       bool newPlan, const QDateTime &now, QObject *parent)
    : QObject(parent)
    , m_currentValue(std::move(currentValue))
    , m_timeSlots(generateTimeSlots(now, firstTime, newPlan))
{
}

QStringList TimePickerBottomSheetState::generateTimeSlots(const QDateTime &now,
                                                          const std::optional<QDateTime> &firstTime, bool newPlan)
{
    QDateTime start;
    if (firstTime && firstTime->isValid()) {
        const QTime t = firstTime->time();
        start = QDateTime(firstTime->date(), QTime(t.hour(), t.minute() / 10 * 10));
    } else {
        const QTime t = now.time();
        start = QDateTime(now.date(), QTime(t.hour(), t.minute() / 10 * 10)).addSecs(30 * 60);
    }
    // A first time on an earlier day would repeat the times of day from then on: today's rows only.
    const QDateTime today(now.date(), QTime(0, 0));
    if (start < today)
        start = today;
    const QDateTime end(now.date(), QTime(23, 50));
    QStringList rows;
    if (newPlan)
        rows.append(kImmediate);
    while (start < end) {
        rows.append(start.toString(QStringLiteral("HH:mm")));
        start = start.addSecs(10 * 60);
    }
    return rows;
}

int TimePickerBottomSheetState::afterFirstLayout()
{
    const int index = int(m_timeSlots.indexOf(m_currentValue));
    m_selectedIndex = index;
    Q_EMIT selectedChanged();
    return index < 0 ? -1 : index * kRowHeight;
}

void TimePickerBottomSheetState::choose(int index)
{
    if (index < 0 || index >= m_timeSlots.size())
        return;
    pagekit::Navigator::instance().back(resultOf(m_timeSlots.at(index)));
}

TimePickerBottomSheet::TimePickerBottomSheet()
    : View(QUrl(QStringLiteral(
        "qrc:/qt/qml/App/modules/vehicle_task_edit/views/time_picker_bottom_sheet/TimePickerBottomSheet.qml")))
{
    const QVariantMap arguments = pagekit::Navigator::instance().arguments();
    std::optional<QDateTime> first;
    if (arguments.value(QStringLiteral("firstTime")).canConvert<QDateTime>()
        && arguments.contains(QStringLiteral("firstTime")))
        first = arguments.value(QStringLiteral("firstTime")).toDateTime();
    m_state = std::make_unique<TimePickerBottomSheetState>(arguments.value(QStringLiteral("currentValue")).toString(),
                                                           first, arguments.value(QStringLiteral("newPlan")).toBool());
    keepCppOwned(m_state.get());
}

TimePickerBottomSheet::~TimePickerBottomSheet()
{
    // The rows bind to the state, so the item goes before it (the base would delete the item
    // only after the state is gone, and every row would read a null state on its way out).
    delete item();
}

QVariantMap TimePickerBottomSheet::initialProperties() const
{
    return {{QStringLiteral("sheet"), QVariant::fromValue(m_state.get())}};
}

} // namespace app
