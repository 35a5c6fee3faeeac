/*
 * Loads the shifts of one day and flattens them into rows for the page. Every change of day goes
 * through setDay, which updates the day and its label, and is followed by fetchData, which builds
 * its request from that day. A reply replaces m_shifts only when all of it could be read; rows
 * then derives headers and person cards from it on each call.
 */
#include "modules/arrangement_list/controllers/arrangement_list_controller.h"

#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "utils/num_display_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"
#include "widgets/date_picker_view.h"
#include "widgets/dialog_util.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(ArrangementListLog, "app.arrangement")

namespace app {

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

void ArrangementListController::onInit()
{
    // The day must be set before fetchData, which takes the date for the request from m_day.
    setDay(DatePickerView::appNow());
    fetchData();
}

QString ArrangementListController::pathFor(const QDateTime &day)
{
    return kPath + QStringLiteral("?date=") + day.toString(kDayFormat);
}

QString ArrangementListController::shiftTimeText(const ArrangeItem &shift)
{
    // The id alone marks a real shift. Without one, the entry only tells why there are no times,
    // and innerShopArrangeEnabled picks the text.
    if (shift.arrangeId)
        return CommonUtil::oneLine(shift.beginAt) + QLatin1Char('-') + CommonUtil::oneLine(shift.endAt);
    return shift.innerShopArrangeEnabled ? QStringLiteral("暂无排班") : QStringLiteral("未开启排班");
}

QString ArrangementListController::onlineText(const ArrangeItem &shift, const ArrangedUser &person)
{
    // Both conditions are needed: a person on a shift with 0 seconds still gets the "在线" text, and
    // so does one who was on line without a shift.
    if (person.onlineSecondsOfDay == 0 && !shift.arrangeId)
        return QStringLiteral("休息");
    return QStringLiteral("在线 ") + NumDisplayUtil::durationSecondDisPlay(person.onlineSecondsOfDay);
}

QVariantList ArrangementListController::rows() const
{
    QVariantList out;
    // Shifts and people share one flat list, in order: a shift with two people followed by one
    // with none gives header, person, person, header.
    for (const ArrangeItem &shift : m_shifts) {
        out.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("header")},
                               {QStringLiteral("timeText"), m_dayLabel + QLatin1Char(' ') + shiftTimeText(shift)}});
        // A shift without a people list still keeps the header just added.
        if (!shift.arrangedUsers)
            continue;
        for (const ArrangedUser &person : *shift.arrangedUsers) {
            out.append(QVariantMap{
                {QStringLiteral("kind"), QStringLiteral("person")},
                {QStringLiteral("name"), person.name.value_or(QString())},
                // No tag rather than a wrong one when the server did not say.
                {QStringLiteral("isPartTime"), person.isPartTime ? QVariant(*person.isPartTime) : QVariant()},
                {QStringLiteral("onlineText"), onlineText(shift, person)},
                {QStringLiteral("userId"), person.userId ? QVariant(*person.userId) : QVariant()},
            });
        }
    }
    return out;
}

void ArrangementListController::setDay(const QDateTime &day)
{
    m_day = day;
    m_dayLabel = DayLabel::of(day, DatePickerView::appNow());
    Q_EMIT dayChanged();
    Q_EMIT shiftsChanged(); // the headers carry the label
}

void ArrangementListController::fetchData()
{
    HttpUtil::create()->get(
        pathFor(m_day), {}, this,
        [this](const HttpUtil::Reply &reply) {
            if (HttpUtil::succeeded(reply))
                applyReply(*reply);
        },
        true);
}

void ArrangementListController::applyReply(const QJsonObject &reply)
{
    const QJsonValue arranges = reply.value(QStringLiteral("arranges"));
    // A missing "arranges" is not an array either and ends here. An empty array passes and clears
    // the list, so a day without entries is not mistaken for a bad reply.
    if (!arranges.isArray()) {
        qCWarning(ArrangementListLog) << "reply without a shift list; list kept";
        return;
    }
    // The entries are gathered in a local list first, so one unreadable entry drops the whole
    // reply instead of leaving m_shifts half filled.
    QList<ArrangeItem> shifts;
    for (const QJsonValue &entry : arranges.toArray()) {
        const std::optional<ArrangeItem> shift = ArrangeItem::tryFromJson(entry.toObject());
        if (!shift) {
            qCWarning(ArrangementListLog) << "a shift entry could not be read; list kept";
            return;
        }
        shifts.append(*shift);
    }
    m_shifts = std::move(shifts);
    Q_EMIT shiftsChanged();
}

void ArrangementListController::onSelectedDay()
{
    DialogUtil::showDateSelectOne(m_day.date(), pagekit::guarded(this, [this](QDate day) { selectDay(day); }));
}

void ArrangementListController::selectDay(QDate day)
{
    // An invalid date changes nothing: no new label, no request.
    if (!day.isValid())
        return;
    // Only the date part is replaced; the time of day set in onInit is carried along. pathFor
    // sends just the date, but openPerson passes the full value on.
    setDay(QDateTime(day, m_day.time()));
    fetchData();
}

void ArrangementListController::openPerson(int userId)
{
    // AttendanceRecordController::onInit reads these two keys by name, so a renamed key must
    // change in both places. Without "selectedDate" that page would open on the current day.
    PageRegistry::to(PageRoutes::kAttendanceRecord,
                     {{QStringLiteral("userId"), userId}, {QStringLiteral("selectedDate"), m_day}});
}

void ArrangementListController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
