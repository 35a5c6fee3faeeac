/*
 * Converts trip-plan records between JSON objects and value types, one field at a time, through
 * the json helpers. Parsing nests: a CurrentPlan builds its stops and its target, each stop builds
 * its receivers, and a TravelPlanResult builds stations that build their own orders. The two
 * directions are not mirror images, since several toJson methods leave out keys that fromJson
 * reads, so a plan that is written and read again loses those fields. A read with a default fills
 * a field whose key is missing; a read without one leaves it null.
 */
#include "data/models/trip_plan_models.h"

namespace app {

using namespace json;

TravelStation TravelStation::fromJson(const QJsonObject &json)
{
    TravelStation s;
    s.id = readInt(json, "id");
    s.name = readText(json, "name");
    s.lat = readDouble(json, "lat");
    s.lon = readDouble(json, "lon");
    s.isFinish = readBool(json, "isFinish", false);
    s.cnt = readInt(json, "cnt");
    // smsUsers is a plain list with no null state, so a missing key becomes an empty list and
    // smsUserIds can loop over it without a test.
    s.smsUsers = readModelList<NotifyUser>(json, "smsUsers").value_or(QList<NotifyUser>());
    s.estimateArriveTime = readInt(json, "estimateArriveTime");
    s.isArrived = readBool(json, "isArrived", false);
    // "autoRtnTime" may come with a stop; the plan carries the timed return, not the stop.
    return s;
}

QString TravelStation::smsUserIds() const
{
    QStringList ids;
    for (const NotifyUser &user : smsUsers) {
        // The id is optional and must be tested before it is dereferenced. Receivers with ids 4,
        // null and 9 give "4,9", with no empty place between the commas.
        if (user.id)
            ids.append(QString::number(*user.id));
    }
    return ids.join(QLatin1Char(','));
}

QJsonObject TravelStation::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "name", name);
    write(json, "lat", lat);
    write(json, "lon", lon);
    write(json, "isFinish", isFinish);
    write(json, "cnt", cnt);
    // The receivers leave as one string under a different key from the "smsUsers" that fromJson
    // reads, so parsing this object again gives a stop without receivers.
    write(json, "smsUserIds", smsUserIds());
    return json;
}

CurrentTarget CurrentTarget::fromJson(const QJsonObject &json)
{
    CurrentTarget t;
    t.id = readInt(json, "id");
    t.name = readText(json, "name");
    t.lat = readDouble(json, "lat");
    t.lon = readDouble(json, "lon");
    t.isFinish = readBool(json, "isFinish");
    // Only this flag falls back to false. isFinish stays null when its key is missing, so callers
    // can still tell "not sent" from "no" there.
    t.isArrived = readBool(json, "isArrived", false);
    t.cnt = readInt(json, "cnt");
    return t;
}

QJsonObject CurrentTarget::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "name", name);
    write(json, "lat", lat);
    write(json, "lon", lon);
    write(json, "isFinish", isFinish);
    write(json, "cnt", cnt);
    return json;
}

CurrentPlan CurrentPlan::fromJson(const QJsonObject &json)
{
    CurrentPlan p;
    p.id = readInt(json, "id");
    // A parsed plan holds a list even when the key is missing. Null therefore keeps its one
    // meaning, that no reply has been parsed yet, and the pages' null test depends on that.
    p.travelStations = readModelList<TravelStation>(json, "travelStations").value_or(QList<TravelStation>());
    p.current = readInt(json, "current");
    p.planStart = readBool(json, "planStart", false);
    p.points = readArray(json, "points");
    // A missing target becomes a CurrentTarget whose fields are null except isFinish and the like
    // that no reply set, so has_value() does not tell whether the vehicle is heading anywhere;
    // look at the target's own fields.
    p.currentTarget = readModel<CurrentTarget>(json, "currentTarget").value_or(CurrentTarget());
    p.estimateArriveTime = readInt(json, "estimateArriveTime");
    p.autoRtnTime = readInt(json, "autoRtnTime", 0);
    p.autoRtnFirstTime = readInt(json, "autoRtnFirstTime", -1);
    return p;
}

// Sends the stops, the progress and autoRtnFirstTime only. The route, the target, the arrival
// estimate and autoRtnTime stay behind, so this object cannot restore a complete plan.
QJsonObject CurrentPlan::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    writeIfPresent(json, "travelStations", travelStations);
    write(json, "current", current);
    write(json, "planStart", planStart);
    write(json, "autoRtnFirstTime", autoRtnFirstTime);
    return json;
}

RecentLine RecentLine::fromJson(const QJsonObject &json)
{
    RecentLine l;
    l.id = readInt(json, "id");
    // Unlike CurrentPlan, a missing list stays null here, so test stations before looping over it.
    l.stations = readModelList<TravelStation>(json, "stations");
    return l;
}

DepartPoint DepartPoint::fromJson(const QJsonObject &json)
{
    DepartPoint d;
    d.id = readInt(json, "id");
    d.remark = readText(json, "remark");
    d.lat = readDouble(json, "lat");
    d.lon = readDouble(json, "lon");
    return d;
}

QJsonObject DepartPoint::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "remark", remark);
    write(json, "lat", lat);
    write(json, "lon", lon);
    return json;
}

Orders Orders::fromJson(const QJsonObject &json)
{
    Orders o;
    o.id = readInt(json, "id");
    o.title = readText(json, "title");
    o.deliveryStatus = readInt(json, "deliveryStatus");
    o.latitude = readDouble(json, "latitude");
    o.longitude = readDouble(json, "longitude");
    return o;
}

QJsonObject Orders::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "title", title);
    write(json, "deliveryStatus", deliveryStatus);
    write(json, "latitude", latitude);
    write(json, "longitude", longitude);
    return json;
}

Stations Stations::fromJson(const QJsonObject &json)
{
    Stations s;
    s.id = readInt(json, "id");
    s.name = readText(json, "name");
    s.latitude = readDouble(json, "latitude");
    s.longitude = readDouble(json, "longitude");
    s.orders = readModelList<Orders>(json, "orders");
    return s;
}

QJsonObject Stations::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "name", name);
    write(json, "latitude", latitude);
    write(json, "longitude", longitude);
    writeIfPresent(json, "orders", orders);
    return json;
}

TravelPlanResult TravelPlanResult::fromJson(const QJsonObject &json)
{
    TravelPlanResult r;
    r.id = readInt(json, "id");
    r.vehicleId = readInt(json, "vehicleId");
    r.currentStation = readInt(json, "currentStation");
    r.status = readInt(json, "status");
    r.stations = readModelList<Stations>(json, "stations");
    // These orders are read separately from the ones inside each station, and nothing here checks
    // that the two sets agree.
    r.orders = readModelList<Orders>(json, "orders");
    r.points = readArray(json, "points");
    return r;
}

QJsonObject TravelPlanResult::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "vehicleId", vehicleId);
    write(json, "currentStation", currentStation);
    write(json, "status", status);
    writeIfPresent(json, "stations", stations);
    writeIfPresent(json, "orders", orders);
    return json;
}

} // namespace app
