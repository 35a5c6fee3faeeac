/*
 * Turns trip records into the ready-made texts their cards show. The records controller fills the
 * rows through reset() and append(), and cardAt() calls card() for a row when it is asked for, so
 * no texts are stored. The controller's header is included here for its number formatting, and not
 * in the model's own header, because the controller's header already includes that one.
 */
#include "modules/travel_record/controllers/trip_record_list_model.h"

#include "modules/common/trip_status.h"
#include "modules/travel_record/controllers/travel_record_controller.h"
#include "utils/date_util.h"

namespace app {

TripRecordListModel::TripRecordListModel(QObject *parent)
    : CardListModel("trip", parent)
{
}

QVariantMap TripRecordListModel::card(const Record &record)
{
    QVariantList stops;
    stops.reserve(record.travelStations.size());
    for (const TravelStations &stop : record.travelStations) {
        // Times are held in seconds and formatted from milliseconds, hence the factor of 1000. An
        // arrival time of 0 means none is known and gives an empty text instead of a clock time
        // from 1970.
        stops.append(QVariantMap{
            {QStringLiteral("name"), stop.name.value_or(QString())},
            {QStringLiteral("arrive"),
             stop.arriveTime != 0
                 ? DateUtil::formatDateMs(stop.arriveTime * 1000, QStringLiteral("HH:mm")) + QStringLiteral(" 到达")
                 : QString()}});
    }
    // A record without a status is looked up as -1, for the text and the colour alike.
    const int status = int(record.status.value_or(-1));
    return {
        {QStringLiteral("time"), DateUtil::formatDateMs(record.createTime * 1000, QStringLiteral("yyyy-MM-dd HH:mm"))},
        {QStringLiteral("vehicle"), record.vehicleName.value_or(QString())},
        {QStringLiteral("statusText"), TripStatus::text(status)},
        {QStringLiteral("statusColor"), TripStatus::color(status)},
        {QStringLiteral("stops"), stops},
        {QStringLiteral("distance"), TravelRecordController::shortestDecimal(record.distanceKm) + QStringLiteral("km")},
        {QStringLiteral("duration"), DateUtil::formatDurationInSeconds(record.driveSeconds)},
        {QStringLiteral("speed"), TravelRecordController::shortestDecimal(record.speed) + QStringLiteral("km/h")},
        {QStringLiteral("consumption"), record.batteryConsume.value_or(QStringLiteral("0")) + QLatin1Char('%')}};
}

} // namespace app
