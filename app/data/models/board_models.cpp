/*
 * Converts the live board's records between JSON objects and value classes. Each fromJson() starts
 * from a default object and fills it field by field through the json helpers, with no early
 * return, so an incomplete entry still yields an object. The records nest: a vehicle state may
 * hold extra data, which in turn may hold a transfer task. toJson() uses the same key names as
 * fromJson(), so a renamed key has to be changed in both.
 */
#include "data/models/board_models.h"

namespace app {

using namespace json;

TransferTask TransferTask::fromJson(const QJsonObject &json)
{
    TransferTask t;
    t.id = readInt(json, "id");
    t.fromVehicleId = readInt(json, "fromVehicleId");
    t.fromVehicleName = readText(json, "fromVehicleName");
    t.fromVehicleVin = readInt(json, "fromVehicleVin");
    t.operationId = readInt(json, "operationId");
    t.operationName = readText(json, "operationName");
    t.toVehicleId = readInt(json, "toVehicleId");
    t.toVehicleName = readText(json, "toVehicleName");
    t.toVehicleVin = readInt(json, "toVehicleVin");
    return t;
}

QJsonObject TransferTask::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "fromVehicleId", fromVehicleId);
    write(json, "fromVehicleName", fromVehicleName);
    write(json, "fromVehicleVin", fromVehicleVin);
    write(json, "operationId", operationId);
    write(json, "operationName", operationName);
    write(json, "toVehicleId", toVehicleId);
    write(json, "toVehicleName", toVehicleName);
    write(json, "toVehicleVin", toVehicleVin);
    return json;
}

ExtraData ExtraData::fromJson(const QJsonObject &json)
{
    ExtraData e;
    e.waitingEndTime = readInt(json, "waitingEndTime");
    // Stored as an optional, which keeps "no transfer task" distinct from a task whose fields are
    // all empty.
    e.transferTask = readModel<TransferTask>(json, "transferTask");
    return e;
}

QJsonObject ExtraData::toJson() const
{
    QJsonObject json;
    write(json, "waitingEndTime", waitingEndTime);
    // Nested models go through writeIfPresent(), while the plain fields beside them use write().
    writeIfPresent(json, "transferTask", transferTask);
    return json;
}

VehicleStateModel VehicleStateModel::fromJson(const QJsonObject &json)
{
    VehicleStateModel v;
    // The third argument gives a plain number instead of an optional one, because this field has
    // no empty state. An id of 0 can therefore mean that the server sent none.
    v.vehicleId = readInt(json, "vehicleId", 0);
    v.vehicleName = readText(json, "vehicleName");
    // Here too 0 stands for a missing value. As epoch seconds it would be a moment in 1970, so
    // test for it before counting down.
    v.timestamp = readInt(json, "timestamp", 0);
    v.normalTemplate = readText(json, "normalTemplate");
    v.overTimeTemplate = readText(json, "overTimeTemplate");
    v.placeholder = readText(json, "placeholder");
    // A missing flag counts as not arrived. DeliveryLog::isManualSchedule, read without a default,
    // can also be empty.
    v.arrivedShop = readBool(json, "arrivedShop", false);
    v.iconIndex = readInt(json, "iconIndex");
    v.extraData = readModel<ExtraData>(json, "extraData");
    return v;
}

QJsonObject VehicleStateModel::toJson() const
{
    QJsonObject json;
    write(json, "vehicleId", vehicleId);
    write(json, "vehicleName", vehicleName);
    write(json, "arrivedShop", arrivedShop);
    write(json, "iconIndex", iconIndex);
    writeIfPresent(json, "extraData", extraData);
    return json;
}

DeliveryLog DeliveryLog::fromJson(const QJsonObject &json)
{
    DeliveryLog l;
    l.abnormalReason = readText(json, "abnormalReason");
    l.abnormalType = readText(json, "abnormalType");
    l.cabinetIndex = readInt(json, "cabinetIndex");
    l.isManualSchedule = readBool(json, "isManualSchedule");
    l.message = readText(json, "message");
    l.operatorName = readText(json, "operatorName");
    // The list fields are not optional: when the helper yields no list, an empty one is stored,
    // and the two cases can no longer be told apart.
    l.orderTitles = readTextList(json, "orderTitles").value_or(QStringList());
    l.receiverNames = readTextList(json, "receiverNames").value_or(QStringList());
    l.riderCommunityName = readText(json, "riderCommunityName");
    l.riderName = readText(json, "riderName");
    l.stationName = readText(json, "stationName");
    l.timestamp = readInt(json, "timestamp");
    l.typeName = readText(json, "typeName");
    l.vehicleCommunityName = readText(json, "vehicleCommunityName");
    l.vehicleName = readText(json, "vehicleName");
    return l;
}

QJsonObject DeliveryLog::toJson() const
{
    QJsonObject json;
    write(json, "abnormalReason", abnormalReason);
    write(json, "abnormalType", abnormalType);
    write(json, "cabinetIndex", cabinetIndex);
    write(json, "isManualSchedule", isManualSchedule);
    write(json, "message", message);
    write(json, "operatorName", operatorName);
    write(json, "orderTitles", orderTitles);
    write(json, "receiverNames", receiverNames);
    write(json, "riderCommunityName", riderCommunityName);
    write(json, "riderName", riderName);
    write(json, "stationName", stationName);
    write(json, "timestamp", timestamp);
    write(json, "typeName", typeName);
    write(json, "vehicleCommunityName", vehicleCommunityName);
    write(json, "vehicleName", vehicleName);
    return json;
}

RankingModel RankingModel::fromJson(const QJsonObject &json)
{
    RankingModel r;
    r.id = readInt(json, "id");
    r.name = readText(json, "name");
    r.ranking = readInt(json, "ranking");
    r.taskCount = readInt(json, "taskCount");
    // A number here, whereas OnTimeRate::rate holds text, so the two rates cannot be compared
    // without a conversion.
    r.onTimeRate = readDouble(json, "onTimeRate");
    return r;
}

QJsonObject RankingModel::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "name", name);
    write(json, "ranking", ranking);
    write(json, "taskCount", taskCount);
    write(json, "onTimeRate", onTimeRate);
    return json;
}

OnTimeRate OnTimeRate::fromJson(const QJsonObject &json)
{
    OnTimeRate o;
    o.type = readInt(json, "type");
    o.originName = readText(json, "originName");
    // Held as the server's text; a bare number is kept as its decimal text.
    const QJsonValue rate = json.value(QLatin1String("rate"));
    // Qt reports any JSON number as a double, whole ones included, so both 98 and 98.5 take the
    // first branch. A string takes the second, and so does a missing key, whose value is
    // undefined.
    o.rate = rate.isDouble() ? toTextOfAny(rate) : toText(rate);
    return o;
}

QJsonObject OnTimeRate::toJson() const
{
    QJsonObject json;
    write(json, "type", type);
    write(json, "originName", originName);
    // Goes out as the stored text, even if the server had sent a number.
    write(json, "rate", rate);
    return json;
}

} // namespace app
