/*
 * Shows one person's attendance for one day: totals for day and month, the shifts and a timeline
 * of status changes. The person and the starting day come from the route's arguments; onInit
 * stores both before the first fetchData, since the request is built from them. parseRecord turns
 * a reply into a complete Record or nothing, and only a complete one replaces m_record. The text
 * and row methods compute their output from m_record on each call.
 */
#include "modules/attendance_record/controllers/attendance_record_controller.h"

#include "modules/common/day_label.h"
#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "utils/common_util.h"
#include "utils/date_util.h"
#include "utils/http_util.h"
#include "utils/num_display_util.h"
#include "widgets/date_picker_view.h"
#include "widgets/dialog_util.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(AttendanceRecordLog, "app.attendance")

namespace app {

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

/// A JSON number as a whole number (cut toward zero); none for anything else.
std::optional<qint64> wholeSeconds(const QJsonValue &value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return qint64(std::trunc(value.toDouble()));
}

/// A shift entry as text: a text as it is, anything else in its JSON form.
QString entryText(const QVariant &entry)
{
    // Texts are handled first because the branches below cover only numbers, booleans, objects and
    // arrays; a text falling through would come out empty.
    if (entry.typeId() == QMetaType::QString)
        return entry.toString();
    const QJsonValue json = QJsonValue::fromVariant(entry);
    // Up to 15 significant digits, without trailing zeros: 8.0 becomes "8" and 0.5 stays "0.5".
    if (json.isDouble())
        return QString::number(json.toDouble(), 'g', 15);
    if (json.isBool())
        return json.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (json.isObject())
        return QString::fromUtf8(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact));
    if (json.isArray())
        return QString::fromUtf8(QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact));
    // A JSON null ends here as an empty text. shiftsText still appends it, so it takes its place
    // between the commas.
    return QString();
}

} // namespace

void AttendanceRecordController::onInit()
{
    const QVariantMap arguments = pagekit::Navigator::instance().arguments();
    // A missing or unreadable "userId" becomes 0, and the request is sent with that.
    m_userId = arguments.value(QStringLiteral("userId")).toInt();
    const QVariant selected = arguments.value(QStringLiteral("selectedDate"));
    // canConvert only tells that the type can be converted; a text qualifies even when it holds no
    // date. The isValid check catches that case and falls back to the current time.
    setDay(selected.canConvert<QDateTime>() && selected.toDateTime().isValid() ? selected.toDateTime()
                                                                               : DatePickerView::appNow());
    fetchData();
}

QString AttendanceRecordController::pathFor(int userId, const QDateTime &day)
{
    return kPath + QStringLiteral("?userId=") + QString::number(userId) + QStringLiteral("&date=")
           + day.toString(kDayFormat);
}

std::optional<AttendanceRecordController::Record> AttendanceRecordController::parseRecord(const QJsonObject &json)
{
    const QJsonValue timeline = json.value(QStringLiteral("timeline"));
    const std::optional<qint64> day = wholeSeconds(json.value(QStringLiteral("onlineSecondsOfDay")));
    const std::optional<qint64> month = wholeSeconds(json.value(QStringLiteral("onlineSecondsOfMonth")));
    const QJsonValue arranges = json.value(QStringLiteral("arranges"));
    // All four parts are required, but either array may be empty: a day with no shifts and no
    // status changes is still a complete record.
    if (!timeline.isArray() || !day || !month || !arranges.isArray())
        return std::nullopt;
    Record record;
    record.daySeconds = *day;
    record.monthSeconds = *month;
    // The shift entries are kept as plain variants because they may be of any JSON type; entryText
    // decides how each one reads when the text is built.
    record.arranges = arranges.toArray().toVariantList();
    for (const QJsonValue &entry : timeline.toArray())
        record.timeline.append(WorkStatusLog::fromJson(entry.toObject()));
    return record;
}

QString AttendanceRecordController::monthText() const
{
    return NumDisplayUtil::durationSecondDisPlay(m_record.monthSeconds, true);
}

QString AttendanceRecordController::dayText() const
{
    return NumDisplayUtil::durationSecondDisPlay(m_record.daySeconds, true);
}

QString AttendanceRecordController::shiftsText() const
{
    // Without this check an empty list would join to an empty text. With entries, the text "A" and
    // the number 8 give "A,8".
    if (m_record.arranges.isEmpty())
        return QStringLiteral("暂无班次");
    QStringList texts;
    for (const QVariant &entry : m_record.arranges)
        texts.append(CommonUtil::oneLine(entryText(entry)));
    return texts.join(QLatin1Char(','));
}

QVariantList AttendanceRecordController::timelineRows() const
{
    QVariantList out;
    for (const WorkStatusLog &log : m_record.timeline) {
        // Only status 1 counts as online. The timestamp is in seconds and is multiplied by 1000
        // for formatDateMs, so 60 becomes 60000; a missing one counts as 0, the start of the Unix
        // epoch.
        out.append(QVariantMap{
            {QStringLiteral("statusText"), log.statusText.value_or(QString())},
            {QStringLiteral("online"), log.status == 1},
            {QStringLiteral("timeText"), DateUtil::formatDateMs(log.timestamp.value_or(0) * 1000, kTimeFormat)},
        });
    }
    return out;
}

void AttendanceRecordController::setDay(const QDateTime &day)
{
    m_day = day;
    m_dayLabel = DayLabel::of(day, DatePickerView::appNow());
    Q_EMIT dayChanged();
}

void AttendanceRecordController::fetchData()
{
    HttpUtil::create()->get(
        pathFor(m_userId, m_day), {}, this,
        [this](const HttpUtil::Reply &reply) {
            // A failed request leaves the record shown so far in place and emits nothing.
            if (!HttpUtil::succeeded(reply))
                return;
            std::optional<Record> record = parseRecord(*reply);
            if (!record) {
                // Half a day would mix the new totals with the old shifts.
                qCWarning(AttendanceRecordLog) << "incomplete attendance reply; record kept";
                return;
            }
            // The record is swapped in whole before the single recordChanged, so whoever reads on
            // that signal gets totals, shifts and timeline from the same reply.
            m_record = std::move(*record);
            Q_EMIT recordChanged();
        },
        true);
}

void AttendanceRecordController::onSelectedDay()
{
    // The picker is handed the page's current day, and the chosen one comes back through
    // selectDay.
    DialogUtil::showDateSelectOne(m_day.date(), pagekit::guarded(this, [this](QDate day) { selectDay(day); }));
}

void AttendanceRecordController::selectDay(QDate day)
{
    // An invalid date stops here, before the label changes or a request goes out.
    if (!day.isValid())
        return;
    // The new day has to be in m_day before fetchData builds the path. The old time of day is
    // kept, though the request carries only the date.
    setDay(QDateTime(day, m_day.time()));
    fetchData();
}

void AttendanceRecordController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
