/*
 * Converts vehicle, cabinet, tyre, camera and RTC room records between JSON and value types, and
 * maps "openStatus" codes to power states and their text. VehicleModel::fromJson draws on the most
 * sources: it uses that mapping, the stop type of the trip plans and the configured cargo-box
 * password. Defaults differ between types for the same key, so a field that is never null in one
 * parsed model can be null in another. Some toJson methods write less than fromJson reads.
 */
#include "data/models/vehicle_models.h"

#include "env/app_settings.h"

namespace app {

using namespace json;

// Codes are matched one by one because a cast would turn an unknown code such as 5 into a state
// without a name. The numbers must stay equal to the enumerators, since toQml casts a state back
// to its code: 11 becomes StartupInProgress and reaches QML as 11 again.
std::optional<VehicleStatus> vehicleStatusFromOpenStatus(qint64 openStatus)
{
    switch (openStatus) {
    case 0:
        return VehicleStatus::Shutdown;
    case 1:
        return VehicleStatus::Startup;
    case 11:
        return VehicleStatus::StartupInProgress;
    case 12:
        return VehicleStatus::ShutdownInProgress;
    default:
        return std::nullopt;
    }
}

QString vehicleStatusText(VehicleStatus status)
{
    switch (status) {
    case VehicleStatus::Shutdown:
        return QStringLiteral("VehicleStatus.Shutdown");
    case VehicleStatus::Startup:
        return QStringLiteral("VehicleStatus.Startup");
    case VehicleStatus::StartupInProgress:
        return QStringLiteral("VehicleStatus.StartupInProgress");
    case VehicleStatus::ShutdownInProgress:
        return QStringLiteral("VehicleStatus.ShutdownInProgress");
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler that checks enum switches can report a newly added state that has no text.
    return QString();
}

VehicleModel VehicleModel::fromJson(const QJsonObject &json)
{
    VehicleModel v;
    v.id = readInt(json, "id");
    v.name = readText(json, "name");
    // After parsing, 0.0 can mean an empty battery or a missing key; null is left only in a model
    // that was never parsed or set.
    v.battery = readDouble(json, "battery", 0.0);
    v.workingState = readInt(json, "workingState");
    v.workingStateTime = readInt(json, "workingStateTime", 0);
    v.totalOrderCount = readInt(json, "totalOrderCount", 0);
    v.maxOrderCount = readInt(json, "maxOrderCount", 0);
    v.doingOrderCount = readInt(json, "doingOrderCount", 0);
    v.loadedOrderCount = readInt(json, "loadedOrderCount", 0);
    v.unloadOrderCount = readInt(json, "unloadOrderCount", 0);
    v.location = readModel<Location>(json, "location");
    v.isLocked = readBool(json, "isLocked");
    v.bindCommunities = readArray(json, "bindCommunities").value_or(QJsonArray());
    // A missing key reads as false, so false covers both "not locked" and "not reported". isLocked
    // has no default and keeps the two apart.
    v.cabinetLocked = readBool(json, "cabinetLocked", false);
    v.operateAble = readBool(json, "operateAble", false);
    // The local openStatus is the raw code, while the member holds the state. The member ends up
    // null both when the key is missing and when the code is unknown.
    if (const auto openStatus = readInt(json, "openStatus"))
        v.openStatus = vehicleStatusFromOpenStatus(*openStatus);
    v.heading = readDouble(json, "heading", 0.0);
    v.chargeStatus = readInt(json, "chargeStatus", -1);
    // Any value is taken as text (a number as its digits); none gives the configured default.
    v.pwd = readTextOfAny(json, "pwd").value_or(AppSettings::defaultCargoBoxPassword());
    v.networkStatus = readInt(json, "networkStatus", -1);
    v.bleName = readText(json, "bleName", QString());
    // No default here: a missing latency stays null and does not become the -1 that is shown as
    // "--".
    v.latency = readInt(json, "latency");
    // The default lies below 0, so a vehicle whose reply lacks this key counts as offline.
    v.electricStatus = readInt(json, "electricStatus", -2);
    v.currentAtStation = readModel<TravelStation>(json, "currentAtStation");
    // This target is a TravelStation, not the CurrentTarget type of a CurrentPlan, and it stays
    // null when there is none.
    v.currentTarget = readModel<TravelStation>(json, "currentTarget");
    v.alertMsg = readText(json, "alertMsg", QString());
    return v;
}

// Not a full copy of the vehicle. Parsing the result again gives the defaults for what is left
// out: heading 0.0, cabinetLocked false, the configured password for pwd, and a null openStatus.
QJsonObject VehicleModel::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "name", name);
    write(json, "battery", battery);
    write(json, "workingState", workingState);
    write(json, "totalOrderCount", totalOrderCount);
    write(json, "doingOrderCount", doingOrderCount);
    write(json, "isLocked", isLocked);
    write(json, "bindCommunities", bindCommunities);
    writeIfPresent(json, "location", location);
    return json;
}

Cabinet Cabinet::fromJson(const QJsonObject &json)
{
    Cabinet c;
    c.cabinetId = readInt(json, "cabinetId");
    c.cabinetIndex = readInt(json, "cabinetIndex");
    c.commandKey = readText(json, "commandKey");
    c.deviceBind = readText(json, "deviceBind");
    c.lockedFeedback = readText(json, "lockedFeedback");
    c.unlockedFeedback = readText(json, "unlockedFeedback");
    c.isLocked = readBool(json, "isLocked");
    c.maxOrderCount = readInt(json, "maxOrderCount");
    // The only count here with a default, because the member is a plain integer. maxOrderCount can
    // be null, so test it before comparing the two.
    c.loadedOrderCount = readInt(json, "loadedOrderCount", 0);
    return c;
}

// The result includes commandKey, so it must not be logged either.
QJsonObject Cabinet::toJson() const
{
    QJsonObject json;
    write(json, "cabinetId", cabinetId);
    write(json, "cabinetIndex", cabinetIndex);
    write(json, "commandKey", commandKey);
    write(json, "deviceBind", deviceBind);
    write(json, "lockedFeedback", lockedFeedback);
    write(json, "unlockedFeedback", unlockedFeedback);
    write(json, "isLocked", isLocked);
    write(json, "maxOrderCount", maxOrderCount);
    write(json, "loadedOrderCount", loadedOrderCount);
    return json;
}

VehicleDetailModel VehicleDetailModel::fromJson(const QJsonObject &json)
{
    VehicleDetailModel d;
    d.battery = readDouble(json, "battery");
    d.cabinets = readModelList<Cabinet>(json, "cabinets");
    // Null when the key is missing, whereas VehicleModel turns the same key into 0. workingState
    // is the other way round: 0 here and null there.
    d.doingOrderCount = readInt(json, "doingOrderCount");
    d.id = readInt(json, "id");
    d.name = readText(json, "name");
    d.totalOrderCount = readInt(json, "totalOrderCount");
    d.workingState = readInt(json, "workingState", 0);
    d.waitingEndTime = readInt(json, "waitingEndTime", 0);
    d.workingStateTime = readInt(json, "workingStateTime", 0);
    d.location = readModel<Location>(json, "location");
    // "dispatchState" comes with the reply but no page uses the number, only its name.
    d.dispatchStateName = readText(json, "dispatchStateName", QString());
    return d;
}

// dispatchStateName is not written, so a detail read back from this object has an empty one.
QJsonObject VehicleDetailModel::toJson() const
{
    QJsonObject json;
    write(json, "battery", battery);
    writeIfPresent(json, "cabinets", cabinets);
    write(json, "doingOrderCount", doingOrderCount);
    write(json, "id", id);
    write(json, "name", name);
    write(json, "totalOrderCount", totalOrderCount);
    write(json, "workingState", workingState);
    write(json, "workingStateTime", workingStateTime);
    write(json, "waitingEndTime", waitingEndTime);
    writeIfPresent(json, "location", location);
    return json;
}

// No value has a default, so a wheel without a reading stays null and cannot be mistaken for a
// pressure of 0.
TirePressure TirePressure::fromJson(const QJsonObject &json)
{
    TirePressure t;
    t.standardVal = readInt(json, "standardVal");
    t.normalMax = readInt(json, "normalMax");
    t.normalMin = readInt(json, "normalMin");
    t.alertThreshold = readInt(json, "alertThreshold");
    t.tplf = readInt(json, "tplf");
    t.tplb = readInt(json, "tplb");
    t.tprf = readInt(json, "tprf");
    t.tprb = readInt(json, "tprb");
    return t;
}

QJsonObject TirePressure::toJson() const
{
    QJsonObject json;
    write(json, "standardVal", standardVal);
    write(json, "normalMax", normalMax);
    write(json, "normalMin", normalMin);
    write(json, "alertThreshold", alertThreshold);
    write(json, "tplf", tplf);
    write(json, "tplb", tplb);
    write(json, "tprf", tprf);
    write(json, "tprb", tprb);
    return json;
}

CameraItem CameraItem::fromJson(const QJsonObject &json)
{
    CameraItem c;
    c.type = readText(json, "type");
    c.name = readText(json, "name");
    c.flip = readBool(json, "flip");
    return c;
}

QJsonObject CameraItem::toJson() const
{
    QJsonObject json;
    write(json, "type", type);
    write(json, "name", name);
    write(json, "flip", flip);
    return json;
}

// Returns a new object whose vehicleId is -1. Set the id after parsing, because assigning a fresh
// result over an existing room wipes the old one.
RtcInfoRs RtcInfoRs::fromJson(const QJsonObject &json)
{
    RtcInfoRs r;
    r.appId = readText(json, "appId");
    r.roomName = readText(json, "roomName");
    r.token = readText(json, "token");
    r.cameraList = readModelList<CameraItem>(json, "cameraList");
    return r;
}

// vehicleId is not written, and the result contains token, so keep it out of logs.
QJsonObject RtcInfoRs::toJson() const
{
    QJsonObject json;
    write(json, "appId", appId);
    write(json, "roomName", roomName);
    write(json, "token", token);
    writeIfPresent(json, "cameraList", cameraList);
    return json;
}

} // namespace app
