/*
 * Edits a copy of the trip filter and hands it back when the page closes. onInit() takes the
 * filter from the route arguments and then loads the vehicles on offer; the taps and the date
 * picker change only local fields and emit changed. Nothing reaches the trip records until
 * confirm() or reset() closes the page with result(), whose keys must match those the records page
 * reads.
 */
#include "modules/travel_record_filter/controllers/travel_record_filter_controller.h"

#include "data/models/json_fields.h"
#include "modules/common/trip_days.h"
#include "pagekit/navigator.h"
#include "utils/date_util.h"
#include "utils/http_util.h"

#include <QJsonObject>
#include <QPointer>

namespace app {

TravelRecordFilterController::TravelRecordFilterController(QObject *parent)
    : Controller(parent)
    , m_startDate(DateUtil::firstDayOfMonth(QDateTime::currentDateTime()))
    , m_endDate(DateUtil::lastDayOfMonth(QDateTime::currentDateTime()))
{
}

void TravelRecordFilterController::onInit()
{
    const QVariantMap arguments = pagekit::Navigator::instance().arguments();
    // Without these arguments the current month set by the constructor stays.
    if (arguments.contains(QStringLiteral("startT")))
        m_startDate = arguments.value(QStringLiteral("startT")).toString();
    if (arguments.contains(QStringLiteral("endT")))
        m_endDate = arguments.value(QStringLiteral("endT")).toString();
    m_selectedVehicle = arguments.value(QStringLiteral("selectedVehicle")).value<Vehicle>();
    // Remembered separately because later taps overwrite the selection, and reset() has to return
    // to this vehicle.
    m_openedWith = m_selectedVehicle;
    // The default has to be given, since a missing value would otherwise convert to 0, a status of
    // its own.
    m_status = arguments.value(QStringLiteral("sStatus"), -1).toInt();
    getData();
}

QVariantList TravelRecordFilterController::vehicleChips() const
{
    QVariantList chips;
    for (const Vehicle &vehicle : m_vehicles) {
        chips.append(QVariantMap{{QStringLiteral("id"), json::toQml(vehicle.id)},
                                 {QStringLiteral("name"), vehicle.name.value_or(QString())}});
    }
    return chips;
}

QVariant TravelRecordFilterController::selectedVehicleId() const
{
    return json::toQml(m_selectedVehicle.id);
}

QVariantMap TravelRecordFilterController::result() const
{
    return {{QStringLiteral("startT"), m_startDate},
            {QStringLiteral("endT"), m_endDate},
            {QStringLiteral("selectedVehicle"), QVariant::fromValue(m_selectedVehicle)},
            {QStringLiteral("sStatus"), m_status}};
}

void TravelRecordFilterController::getData()
{
    HttpUtil::create()->get(
        kVehiclesPath, {}, this,
        [this](const HttpUtil::Reply &reply) {
            // A failed load leaves the chips as they are; the dates, the status and the vehicle
            // passed in can still be confirmed.
            if (!HttpUtil::succeeded(reply))
                return;
            if (auto vehicles = json::readModelList<Vehicle>(*reply, "vehicles")) {
                m_vehicles = std::move(*vehicles);
                Q_EMIT vehiclesChanged();
            }
        },
        true);
}

void TravelRecordFilterController::datePick()
{
    trip_days::pickRange(this, m_startDate, m_endDate,
                         [this](const QDate &start, const QDate &end) { applyRange(start, end); });
}

void TravelRecordFilterController::applyRange(const QDate &start, const QDate &end)
{
    m_startDate = start.toString(trip_days::kFormat);
    m_endDate = end.toString(trip_days::kFormat);
    Q_EMIT changed();
}

void TravelRecordFilterController::tapVehicle(int index)
{
    if (index < 0 || index >= m_vehicles.size())
        return;
    const Vehicle &vehicle = m_vehicles.at(index);
    // With vehicle 7 selected, tapping 7 clears the selection and tapping 9 moves it there. The id
    // is checked for presence first because two empty optionals compare equal, so a vehicle
    // without an id would otherwise be cleared when nothing is selected. The selection is a copy
    // and does not depend on the list staying loaded.
    m_selectedVehicle = (vehicle.id && vehicle.id == m_selectedVehicle.id) ? Vehicle() : vehicle;
    Q_EMIT changed();
}

void TravelRecordFilterController::tapStatus(int status)
{
    m_status = status;
    Q_EMIT changed();
}

void TravelRecordFilterController::confirm()
{
    pagekit::Navigator::instance().back(result());
}

void TravelRecordFilterController::reset()
{
    m_startDate = DateUtil::firstDayOfMonth(QDateTime::currentDateTime());
    m_endDate = DateUtil::lastDayOfMonth(QDateTime::currentDateTime());
    // This may differ from no vehicle at all: a filter opened on vehicle 7 goes back to 7.
    m_selectedVehicle = m_openedWith;
    m_status = -1;
    Q_EMIT changed();
    // Closing with a map, unlike close(), makes the records page apply these values and reload.
    pagekit::Navigator::instance().back(result());
}

void TravelRecordFilterController::close()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
