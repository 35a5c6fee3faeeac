/*
 * Converts the set of live order counters between JSON and the model, and builds an all-zero set.
 * Reading and writing name each key separately, so a new counter has to be added to zero, fromJson
 * and toJson alike. The three differ in how they treat a counter without a value: zero leaves
 * none, reading fills in 0 for some, and writing keeps the gap.
 */
#include "data/models/real_time_count_model.h"

namespace app {

using namespace json;

RealTimeCountModel RealTimeCountModel::zero()
{
    RealTimeCountModel c;
    // Goes through pointers so that one loop can assign every member. The list is kept by hand: a
    // counter left out would silently keep its default, which for most of them is null instead of
    // 0.
    for (OptInt *counter : {&c.abnormal, &c.arrived, &c.arriving, &c.delivering, &c.loaded, &c.loading, &c.pending,
                            &c.relaying, &c.taking, &c.externalCreated, &c.externalAccepted, &c.externalArrived,
                            &c.externalDelivering, &c.abnormalAddress, &c.loaderTaking, &c.preparing}) {
        *counter = 0;
    }
    return c;
}

RealTimeCountModel RealTimeCountModel::fromJson(const QJsonObject &json)
{
    RealTimeCountModel c;
    c.abnormal = readInt(json, "abnormal");
    c.arrived = readInt(json, "arrived");
    c.arriving = readInt(json, "arriving");
    c.delivering = readInt(json, "delivering");
    c.loaded = readInt(json, "loaded");
    c.loading = readInt(json, "loading");
    c.pending = readInt(json, "pending");
    c.relaying = readInt(json, "relaying");
    c.taking = readInt(json, "taking");
    c.externalCreated = readInt(json, "externalCreated");
    c.externalAccepted = readInt(json, "externalAccepted");
    c.externalArrived = readInt(json, "externalArrived");
    c.externalDelivering = readInt(json, "externalDelivering");
    // From here on a fallback of 0 is passed. For "preparing" this differs from the member's own
    // default, so parsing an empty object gives 0 there while a default-constructed model holds
    // null, and the two compare unequal.
    c.abnormalAddress = readInt(json, "abnormalAddress", 0);
    c.loaderTaking = readInt(json, "loader_taking", 0);
    c.preparing = readInt(json, "preparing", 0);
    return c;
}

QJsonObject RealTimeCountModel::toJson() const
{
    QJsonObject json;
    write(json, "abnormal", abnormal);
    write(json, "arrived", arrived);
    write(json, "arriving", arriving);
    write(json, "delivering", delivering);
    write(json, "loaded", loaded);
    write(json, "loading", loading);
    write(json, "pending", pending);
    write(json, "relaying", relaying);
    write(json, "taking", taking);
    write(json, "externalCreated", externalCreated);
    write(json, "externalAccepted", externalAccepted);
    write(json, "externalArrived", externalArrived);
    write(json, "externalDelivering", externalDelivering);
    write(json, "abnormalAddress", abnormalAddress);
    write(json, "loader_taking", loaderTaking);
    write(json, "preparing", preparing);
    return json;
}

} // namespace app
