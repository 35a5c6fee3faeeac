/*
 * Edits a vehicle's trip plan in working copies and sends the result to the server. The route
 * arguments are kept when the controller starts and unpacked once it is ready; they fill the stop
 * list, the shop, the return tick and the return time. Edits that change the shape of the list
 * build a new list and hand it to one setter, which tells the view to read its rows again. Pickers
 * answer later, so their callbacks check that the page is still open, and those for a stop check
 * its index again. Starting the trip builds one request body, which passes through the optional
 * pre-check, a confirmation dialog and the save.
 */
#include "modules/vehicle_task_edit/controllers/vehicle_task_edit_controller.h"

#include "http/request.h"
#include "modules/vehicle_task_edit/views/time_picker_bottom_sheet/time_picker_bottom_sheet.h"
#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "utils/common_util.h"
#include "utils/date_util.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"
#include "widgets/dialog_util.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTimer>

namespace app {

namespace {

// A missing argument, or one of another type, gives an empty list, so callers need no check of
// their own.
template <class T>
QList<T> listArgument(const QVariantMap &arguments, const char *key)
{
    const QVariant value = arguments.value(QString::fromLatin1(key));
    return value.canConvert<QList<T>>() ? value.value<QList<T>>() : QList<T>();
}

// Falls back to a default-constructed T in the same way. For the models read here, the caller then
// tells "not given" by an id without a value.
template <class T>
T valueArgument(const QVariantMap &arguments, const char *key)
{
    const QVariant value = arguments.value(QString::fromLatin1(key));
    return value.canConvert<T>() ? value.value<T>() : T();
}

} // namespace

VehicleTaskEditController::VehicleTaskEditController(QObject *parent)
    : Controller(parent)
{
}

void VehicleTaskEditController::onInit()
{
    m_arguments = pagekit::Navigator::instance().arguments();
}

void VehicleTaskEditController::onReady()
{
    takeOver(m_arguments);
}

void VehicleTaskEditController::takeOver(const QVariantMap &arguments)
{
    m_allStations = listArgument<TravelStation>(arguments, "allStations");
    m_plan = valueArgument<CurrentPlan>(arguments, "currentPlan");
    const QVariant firstTime = arguments.value(QStringLiteral("autoRtnFirstTime"));
    // -1 stands for "no first time". showTimePickerDialog passes the time on only when it is above
    // 0.
    m_plan.autoRtnFirstTime = firstTime.isValid() && !firstTime.isNull() ? firstTime.toLongLong() : -1;
    m_shopStation = valueArgument<TravelStation>(arguments, "shopStation");
    if (m_shopStation.id) {
        // The shop's receivers are those its station has in the station list; a shop missing
        // from the list keeps the receivers passed in.
        for (const TravelStation &s : m_allStations) {
            if (s.id == m_shopStation.id) {
                m_shopStation.smsUsers = s.smsUsers;
                break;
            }
        }
    }
    // The plan's value is multiplied by 1000 because the formatter takes milliseconds. Below 1 the
    // text is empty, the same value the time sheet returns for an immediate return.
    m_autoRtnText = m_plan.autoRtnTime < 1 ? QString()
                                           : DateUtil::formatDateMs(m_plan.autoRtnTime * 1000, QStringLiteral("HH:mm"));
    m_quick = valueArgument<TravelStation>(arguments, "quickTravelStation");
    m_vehicle = valueArgument<VehicleModel>(arguments, "vehicle");
    loadRecentLines();
    QList<TravelStation> stops = m_plan.travelStations.value_or(QList<TravelStation>());
    // With fewer than two stops the editor starts from the quick station alone, and the return
    // tick keeps the value it had. Without that argument the list is one blank stop.
    if (stops.size() < 2) {
        setStops({m_quick});
    } else {
        // A closing shop stop is shown as the tick instead of a card, and buildBody puts it back.
        // For example, [A, B, shop] becomes the stops [A, B] with the tick on, while [A, B] stays
        // as it is with the tick off. The id test comes first because two ids without a value
        // would compare equal.
        const bool endsAtShop = m_shopStation.id && stops.last().id == m_shopStation.id;
        if (endsAtShop)
            stops.removeLast();
        setBackShop(endsAtShop);
        setStops(stops);
    }
    // The shop and the return time were assigned directly above, not through a notifying setter,
    // so their signals have to be sent here.
    Q_EMIT shopChanged();
    Q_EMIT autoRtnTextChanged();
}

// Replaces the whole list and always notifies, without comparing. Callers change a copy and pass
// it in, so the view never reads a half-made edit.
void VehicleTaskEditController::setStops(QList<TravelStation> stops)
{
    m_stops = std::move(stops);
    Q_EMIT stopsChanged();
}

// Signals only on a real change, so a view that writes the property back from its own change
// handler does not loop.
void VehicleTaskEditController::setBackShop(bool on)
{
    if (m_isBackShop == on)
        return;
    m_isBackShop = on;
    Q_EMIT backShopChanged();
}

void VehicleTaskEditController::setAutoRtnText(const QString &text)
{
    if (m_autoRtnText == text)
        return;
    m_autoRtnText = text;
    Q_EMIT autoRtnTextChanged();
}

QVariantList VehicleTaskEditController::receiverLines(const QList<NotifyUser> &users, bool withType)
{
    QVariantList lines;
    for (const NotifyUser &u : users) {
        QString figure = CommonUtil::oneLine(u.phone);
        if (withType)
            figure += QStringLiteral(" - ") + CommonUtil::oneLine(u.notifyTypeText);
        lines.append(
            QVariantMap{{QStringLiteral("name"), CommonUtil::oneLine(u.name)}, {QStringLiteral("figure"), figure}});
    }
    return lines;
}

// Flattens the optional fields for QML. A missing count becomes "" and so stays distinct from a
// typed "0"; hasStation tells a stop without an id apart from a station that merely has no name.
QVariantList VehicleTaskEditController::stopRows() const
{
    QVariantList rows;
    for (const TravelStation &s : m_stops) {
        rows.append(QVariantMap{{QStringLiteral("name"), s.name.value_or(QString())},
                                {QStringLiteral("hasStation"), s.id.has_value()},
                                {QStringLiteral("cnt"), s.cnt ? QString::number(*s.cnt) : QString()},
                                {QStringLiteral("finished"), s.isFinish},
                                {QStringLiteral("receivers"), receiverLines(s.smsUsers, true)}});
    }
    return rows;
}

// The rows keep the order of m_recentLines and skip none, so a row's position can be passed
// straight to selectHistoryAt.
QVariantList VehicleTaskEditController::recentLineRows() const
{
    QVariantList lines;
    for (const RecentLine &line : m_recentLines) {
        QVariantList stations;
        for (const TravelStation &s : line.stations.value_or(QList<TravelStation>())) {
            stations.append(QVariantMap{{QStringLiteral("name"), s.name.value_or(QString())},
                                        {QStringLiteral("receivers"), receiverLines(s.smsUsers, false)}});
        }
        lines.append(QVariantMap{{QStringLiteral("stations"), stations}});
    }
    return lines;
}

void VehicleTaskEditController::loadRecentLines()
{
    HttpUtil::create()->get(kRecentLinesPath, {}, this, [this](const HttpUtil::Reply &reply) {
        // A failed reply, or one without an array, leaves the lines already loaded in place.
        if (!HttpUtil::succeeded(reply))
            return;
        const QJsonValue list = reply->value(QStringLiteral("recentLines"));
        if (!list.isArray())
            return;
        QList<RecentLine> lines;
        for (const QJsonValue &entry : list.toArray()) {
            // Entries that are not objects are dropped. The list is built aside, so the member
            // changes in one step just before the signal.
            if (entry.isObject())
                lines.append(RecentLine::fromJson(entry.toObject()));
        }
        m_recentLines = std::move(lines);
        Q_EMIT recentLinesChanged();
    });
}

// An index outside the current list is ignored; the list may have been replaced by a later reply
// since the view drew its rows.
void VehicleTaskEditController::selectHistoryAt(int index)
{
    if (index >= 0 && index < m_recentLines.size()) {
        Q_EMIT scrollToTop();
        selectHistory(m_recentLines.at(index));
    }
}

void VehicleTaskEditController::selectHistory(const RecentLine &line)
{
    QList<TravelStation> stops = line.stations.value_or(QList<TravelStation>());
    // The line decides the tick only when the shop has a name. Then [A, shop] gives the stops [A],
    // the tick on and the shop's receivers taken from the line, while [A, B] turns the tick off.
    // Without a shop name the tick stays as it was and the line's stops are taken over whole.
    if (!shopName().isEmpty()) {
        // A line without stations cannot end at the shop.
        if (!stops.isEmpty() && m_shopStation.id && stops.last().id == m_shopStation.id) {
            setBackShop(true);
            m_shopStation.smsUsers = stops.last().smsUsers;
            stops.removeLast();
            Q_EMIT shopChanged();
        } else {
            setBackShop(false);
        }
    }
    setAutoRtnText(QString());
    setStops(stops);
}

void VehicleTaskEditController::addStation2CurrentTravelStations()
{
    QList<TravelStation> stops = m_stops;
    stops.append(TravelStation());
    setStops(stops);
    // The last index is worked out when the timer fires, not when the stop is added. If the list
    // has been emptied by then it is -1, which selectStation rejects.
    QTimer::singleShot(100, this, [this] {
        if (!isClosed())
            selectStation(int(m_stops.size()) - 1);
    });
}

void VehicleTaskEditController::selectStation(int index)
{
    if (index < 0 || index >= m_stops.size())
        return;
    PageRegistry::to(PageRoutes::kTravelStationSelect,
                     {{QStringLiteral("allStations"), QVariant::fromValue(m_allStations)}})
        .then(this, [this, index](const QVariant &value) {
            // An invalid result, or one that is not a station, leaves the stop unchanged.
            // applyStation checks the index again because the list may have shrunk while the
            // picker was open.
            if (isClosed() || !value.isValid() || !value.canConvert<TravelStation>())
                return;
            applyStation(index, value.value<TravelStation>());
        });
}

void VehicleTaskEditController::applyStation(int index, const TravelStation &chosen)
{
    // Choosing the same station again changes nothing, so the stop's count and receivers survive.
    // Another station replaces the whole stop, including both of them.
    if (index < 0 || index >= m_stops.size() || chosen.id == m_stops.at(index).id)
        return;
    // Must run before the list is replaced: it looks at the old stop's count, and the reminder
    // appears only if there was one.
    if (m_stops.at(index).cnt)
        CommonUtil::showToast(QStringLiteral("站点变更, 请重新填写数量"));
    QList<TravelStation> stops = m_stops;
    stops[index] = chosen;
    setStops(stops);
}

void VehicleTaskEditController::selectNotifyUserAt(int index)
{
    if (index < 0 || index >= m_stops.size() || m_stops.at(index).isFinish)
        return;
    const TravelStation &stop = m_stops.at(index);
    // A negative id counts as no station, just like a missing one.
    if (!stop.id || *stop.id < 0) {
        CommonUtil::showToast(QStringLiteral("请先选择站点"));
        selectStation(index);
        return;
    }
    // The id is copied because the reference to the stop does not outlive a change of the list.
    // The callback compares it with the stop now at that index: if the picker was opened for
    // station 7 at index 1 and station 9 stands there on return, the chosen receivers are dropped.
    const qint64 stationId = *stop.id;
    PageRegistry::to(PageRoutes::kNotifyUserSelect,
                     {{QStringLiteral("selectedStationId"), stationId},
                      {QStringLiteral("selectedUsers"), QVariant::fromValue(stop.smsUsers)}})
        .then(this, [this, index, stationId](const QVariant &value) {
            if (isClosed() || !value.isValid() || index >= m_stops.size() || m_stops.at(index).id != stationId)
                return;
            QList<TravelStation> stops = m_stops;
            stops[index].smsUsers = value.value<QList<NotifyUser>>();
            setStops(stops);
        });
}

void VehicleTaskEditController::selectShopNotifyUser()
{
    // A shop without an id is passed as -1. The chosen receivers stay in this controller's copy of
    // the shop and reach the server only with the plan.
    PageRegistry::to(PageRoutes::kNotifyUserSelect,
                     {{QStringLiteral("selectedStationId"), m_shopStation.id.value_or(-1)},
                      {QStringLiteral("selectedUsers"), QVariant::fromValue(m_shopStation.smsUsers)}})
        .then(this, [this](const QVariant &value) {
            if (isClosed() || !value.isValid())
                return;
            m_shopStation.smsUsers = value.value<QList<NotifyUser>>();
            Q_EMIT shopChanged();
        });
}

void VehicleTaskEditController::deleteStation(int index)
{
    if (index < 0 || index >= m_stops.size())
        return;
    if (m_stops.at(index).isFinish) {
        CommonUtil::showToast(QStringLiteral("已经完成的站点不允许变更"));
        return;
    }
    QList<TravelStation> stops = m_stops;
    stops.removeAt(index);
    setStops(stops);
}

std::optional<QList<TravelStation>> VehicleTaskEditController::reordered(const QList<TravelStation> &stops,
                                                                         int oldIndex, int newIndex)
{
    if (oldIndex < 0 || oldIndex >= stops.size() || stops.at(oldIndex).isFinish)
        return std::nullopt;
    QList<TravelStation> out = stops;
    const TravelStation moved = out.takeAt(oldIndex);
    // newIndex counts positions with the dragged stop still in the list, so a move down shifts by
    // one once it is taken out. In [A, B, C, D], dragging 0 to 2 inserts A at 1 and gives [B, A,
    // C, D]; dragging 3 to 1 needs no shift and gives [A, D, B, C]. The clamp keeps a target past
    // either end inside the list.
    const int at = std::clamp(oldIndex < newIndex ? newIndex - 1 : newIndex, 0, int(out.size()));
    out.insert(at, moved);
    return out;
}

void VehicleTaskEditController::moveStation(int oldIndex, int newIndex)
{
    const auto moved = reordered(m_stops, oldIndex, newIndex);
    if (!moved) {
        // reordered returns nothing both for a bad index and for a finished stop. Only the second
        // deserves the message, so the range is tested again.
        if (oldIndex >= 0 && oldIndex < m_stops.size())
            CommonUtil::showToast(QStringLiteral("已经完成的站点不允许调整顺序"), CommonUtil::ToastGravity::Top);
        return;
    }
    setStops(*moved);
}

void VehicleTaskEditController::onNumTextChange(const QString &text, int index)
{
    // Digits only: anything else (empty, a sign, a fraction) keeps the stored count.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (index < 0 || index >= m_stops.size() || !digits.match(text).hasMatch())
        return;
    bool ok = false;
    const qint64 count = text.toLongLong(&ok);
    // A run of digits too long for 64 bits fails the conversion and leaves the stored count
    // unchanged.
    if (ok)
        m_stops[index].cnt = count; // the field shows it already: no redraw
}

void VehicleTaskEditController::showTimePickerDialog()
{
    // A saved plan without a timed return cannot be given one here. A new plan, which has no id,
    // always gets the picker.
    if (m_plan.id && m_plan.autoRtnTime <= 0) {
        CommonUtil::showToast(QStringLiteral("当前状态不能修改"));
        return;
    }
    QVariantMap arguments{{QStringLiteral("currentValue"), m_autoRtnText}, {QStringLiteral("newPlan"), !m_plan.id}};
    // Without a first time the sheet starts from the current time: at 14:37 its first time row is
    // 15:00, the minutes cut to 14:30 plus 30.
    if (m_plan.autoRtnFirstTime > 0)
        arguments.insert(QStringLiteral("firstTime"), QDateTime::fromSecsSinceEpoch(m_plan.autoRtnFirstTime));
    pagekit::Navigator::instance()
        .bottomSheet(pagekit::builder<TimePickerBottomSheet>(), {}, arguments)
        .then(this, [this](const QVariant &value) {
            // The test is for a valid value, not for a non-empty one: a valid "" is the choice of
            // an immediate return and must clear the text.
            if (!isClosed() && value.isValid())
                setAutoRtnText(value.toString());
        });
}

// Works only from its parameters, so a body can be built without a controller. The shop goes last,
// which is where takeOver looks for it when a plan is opened again. A ticked shop without an id is
// left out, and a null plan id marks a new plan.
QJsonObject VehicleTaskEditController::buildBody(qint64 vehicleId, const QList<TravelStation> &stops, bool isBackShop,
                                                 const TravelStation &shop, const OptInt &planId,
                                                 const QString &autoRtnText)
{
    QJsonArray stations;
    for (const TravelStation &s : stops)
        stations.append(s.toJson());
    if (isBackShop && shop.id)
        stations.append(shop.toJson());
    return {{QStringLiteral("vehicleId"), vehicleId},
            {QStringLiteral("travelStations"), stations},
            {QStringLiteral("id"), planId ? QJsonValue(*planId) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("autoStart"), true},
            {QStringLiteral("autoRtnHourMinute"), autoRtnText}};
}

QJsonObject VehicleTaskEditController::body() const
{
    return buildBody(m_vehicle.id.value_or(0), m_stops, m_isBackShop, m_shopStation, m_plan.id, m_autoRtnText);
}

void VehicleTaskEditController::startTravelPlan()
{
    // A pre-save or save still on its way: a second "发车" would start the trip twice.
    if (m_sending)
        return;
    for (const TravelStation &s : m_stops) {
        if (!s.id) {
            CommonUtil::showToast(QStringLiteral("请补充完整"));
            return;
        }
    }
    // The body is built once, and the same one is used for the pre-check and the save. Edits made
    // after this point are not part of this request.
    const QJsonObject request = body();
    // A plan that already has an id goes straight to the confirmation; only a new one is
    // pre-checked.
    if (m_plan.id) {
        savePlan(request);
        return;
    }
    sendPreSave(request);
}

void VehicleTaskEditController::sendPreSave(const QJsonObject &request)
{
    m_sending = true;
    HttpUtil::create()->post(
        kPreSavePath, request.toVariantMap(), this,
        [this, request](const HttpUtil::Reply &reply) {
            // Cleared before the reply is examined, so a failed check can be tried again and the
            // save that follows is not blocked by this request.
            m_sending = false;
            if (!HttpUtil::succeeded(reply))
                return;
            const QString failMsg = reply->value(QStringLiteral("failMsg")).toString();
            // An empty failMsg means the check raised no objection. Otherwise allowForceStart
            // decides the dialog: when true it offers a forced start with a cancel button, when
            // false only a button that closes it.
            if (failMsg.isEmpty()) {
                savePlan(request);
                return;
            }
            const bool allowForceStart = reply->value(QStringLiteral("allowForceStart")).toBool();
            DialogUtil::showDialog(
                {.title = failMsg,
                 .confirmBtnTitle = allowForceStart ? QStringLiteral("强制发车") : QStringLiteral("确认"),
                 .showCancel = allowForceStart,
                 .autoBack = false,
                 .onConfirm = pagekit::guarded(this, [this, request, allowForceStart] {
                     // With autoBack off, the dialog has to be closed by hand, and before savePlan
                     // opens its own; in the other order back() would act on the new dialog.
                     pagekit::Navigator::instance().back();
                     if (allowForceStart)
                         savePlan(request);
                 })});
        },
        {.useLoading = true, .contentType = http::contentType::kJson});
}

void VehicleTaskEditController::savePlan(const QJsonObject &request)
{
    DialogUtil::showDialog({.title = QStringLiteral("确定车辆前方无障碍物阻挡"),
                            .onConfirm = pagekit::guarded(this, [this, request] {
                                // The flag is set on confirmation, not when the dialog opens, so
                                // cancelling leaves nothing to reset. Testing it here stops a
                                // second confirmation from posting the plan again while a request
                                // is running.
                                if (m_sending)
                                    return;
                                m_sending = true;
                                HttpUtil::create()->post(kSavePath, request.toVariantMap(), this,
                                                         [this](const HttpUtil::Reply &reply) {
                                                             m_sending = false;
                                                             CommonUtil::dismissLoading();
                                                             // On failure the page stays open with the edits
                                                             // intact, and since the flag is already cleared the
                                                             // user can start again.
                                                             if (!HttpUtil::succeeded(reply))
                                                                 return;
                                                             closeOwnRoute();
                                                         },
                                                         {.contentType = http::contentType::kJson});
                            })});
}

void VehicleTaskEditController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
