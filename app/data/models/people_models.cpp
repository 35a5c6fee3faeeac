/*
 * Converts people, places, mission plans and work-status records between the server's JSON and
 * value objects. Each class pairs a static fromJson(), which fills a default-constructed object
 * key by key, with a toJson() that builds a new JSON object. Classes with the same fields share
 * the templates at the top: InnerShop with Station, Butlers with TransferObject. The two
 * directions are not mirror images: some toJson() methods leave out keys that fromJson() reads, so
 * writing an object and reading it back can lose data.
 */
#include "data/models/people_models.h"

namespace app {

using namespace json;

namespace {

// Works for a class with members id, name and location. The class cannot be deduced from the
// argument, so callers name it, as in placeFromJson<Station>(json).
template <class Place>
Place placeFromJson(const QJsonObject &json)
{
    Place place;
    place.id = readInt(json, "id");
    place.name = readText(json, "name");
    place.location = readModel<Location>(json, "location");
    return place;
}

template <class Place>
QJsonObject placeToJson(const Place &place)
{
    QJsonObject json;
    write(json, "id", place.id);
    write(json, "name", place.name);
    writeIfPresent(json, "location", place.location);
    return json;
}

// Butlers and TransferObject both go through this template and personToJson(), so a field added
// here changes the JSON handling of both and needs a member in both classes.
template <class Person>
Person personFromJson(const QJsonObject &json)
{
    Person person;
    person.id = readInt(json, "id");
    person.name = readText(json, "name");
    person.workingState = readInt(json, "workingState");
    return person;
}

template <class Person>
QJsonObject personToJson(const Person &person)
{
    QJsonObject json;
    write(json, "id", person.id);
    write(json, "name", person.name);
    write(json, "workingState", person.workingState);
    return json;
}

} // namespace

RiderModel RiderModel::fromJson(const QJsonObject &json)
{
    RiderModel r;
    r.id = readInt(json, "id");
    r.name = readText(json, "name");
    r.mobile = readText(json, "mobile");
    r.userType = readInt(json, "userType");
    r.shopId = readInt(json, "shopId");
    r.shopName = readText(json, "shopName");
    r.workingState = readInt(json, "workingState");
    r.workingStateTime = readInt(json, "workingStateTime");
    // The order counts pass 0 as fallback, so a missing count reads as none. UserDetail reads
    // these same keys without a fallback, so code handling both classes cannot treat their counts
    // alike.
    r.totalOrderCount = readInt(json, "totalOrderCount", 0);
    r.doingOrderCount = readInt(json, "doingOrderCount", 0);
    r.deliveringOrderCount = readInt(json, "deliveringOrderCount", 0);
    r.maxOrderCount = readInt(json, "maxOrderCount", 0);
    r.waitingEndTime = readInt(json, "waitingEndTime");
    r.bindCommunities = readArray(json, "bindCommunities");
    r.maxTransferCount = readInt(json, "maxTransferCount", 0);
    // No fallback here, unlike maxTransferCount, so an unknown transfer count stays distinct from
    // 0.
    r.transferCount = readInt(json, "transferCount");
    r.isPartTime = readBool(json, "isPartTime", false);
    r.takingOrderCount = readInt(json, "takingOrderCount", 0);
    r.communityCount = readInt(json, "communityCount", 0);
    r.location = readModel<Location>(json, "location");
    return r;
}

// Leaves out deliveringOrderCount, takingOrderCount, maxTransferCount, transferCount and location.
// A rider with takingOrderCount 3, written here and read back, comes out with the fallback 0.
QJsonObject RiderModel::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "name", name);
    write(json, "mobile", mobile);
    write(json, "userType", userType);
    write(json, "shopId", shopId);
    write(json, "shopName", shopName);
    write(json, "workingState", workingState);
    write(json, "workingStateTime", workingStateTime);
    write(json, "totalOrderCount", totalOrderCount);
    write(json, "doingOrderCount", doingOrderCount);
    write(json, "maxOrderCount", maxOrderCount);
    write(json, "waitingEndTime", waitingEndTime);
    write(json, "bindCommunities", bindCommunities);
    write(json, "isPartTime", isPartTime);
    write(json, "communityCount", communityCount);
    return json;
}

InnerShop InnerShop::fromJson(const QJsonObject &json)
{
    return placeFromJson<InnerShop>(json);
}
QJsonObject InnerShop::toJson() const
{
    return placeToJson(*this);
}

Station Station::fromJson(const QJsonObject &json)
{
    return placeFromJson<Station>(json);
}
QJsonObject Station::toJson() const
{
    return placeToJson(*this);
}

UserDetail UserDetail::fromJson(const QJsonObject &json)
{
    UserDetail d;
    d.id = readInt(json, "id");
    d.name = readText(json, "name");
    d.mobile = readText(json, "mobile");
    d.userType = readInt(json, "userType");
    d.shopId = readInt(json, "shopId");
    d.shopName = readText(json, "shopName");
    d.workingState = readInt(json, "workingState");
    d.workingStateTime = readInt(json, "workingStateTime");
    d.waitingEndTime = readInt(json, "waitingEndTime");
    d.maxOrderCount = readInt(json, "maxOrderCount");
    d.totalOrderCount = readInt(json, "totalOrderCount");
    d.doingOrderCount = readInt(json, "doingOrderCount");
    d.takingOrderCount = readInt(json, "takingOrderCount");
    d.deliveringOrderCount = readInt(json, "deliveringOrderCount");
    d.maxTransferCount = readInt(json, "maxTransferCount");
    d.transferCount = readInt(json, "transferCount");
    d.isPartTime = readBool(json, "isPartTime");
    d.innerShop = readModel<InnerShop>(json, "innerShop");
    // The one count in this class with a fallback: it becomes 0 when the key is missing, while the
    // other counts stay without a value.
    d.communityCount = readInt(json, "communityCount", 0);
    d.stations = readModelList<Station>(json, "stations");
    d.tasks = readModelList<TaskModel>(json, "tasks");
    return d;
}

// A user does not survive a round trip through this method and fromJson(): tasks is not written,
// and the stations go out under a key that fromJson() does not read.
QJsonObject UserDetail::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "name", name);
    write(json, "mobile", mobile);
    write(json, "userType", userType);
    write(json, "shopId", shopId);
    write(json, "shopName", shopName);
    write(json, "workingState", workingState);
    write(json, "workingStateTime", workingStateTime);
    write(json, "waitingEndTime", waitingEndTime);
    write(json, "maxOrderCount", maxOrderCount);
    write(json, "totalOrderCount", totalOrderCount);
    write(json, "doingOrderCount", doingOrderCount);
    write(json, "takingOrderCount", takingOrderCount);
    write(json, "deliveringOrderCount", deliveringOrderCount);
    write(json, "maxTransferCount", maxTransferCount);
    write(json, "transferCount", transferCount);
    write(json, "isPartTime", isPartTime);
    writeIfPresent(json, "innerShop", innerShop);
    // The server reads the stations back under "station".
    writeIfPresent(json, "station", stations);
    write(json, "communityCount", communityCount);
    return json;
}

Butlers Butlers::fromJson(const QJsonObject &json)
{
    return personFromJson<Butlers>(json);
}
QJsonObject Butlers::toJson() const
{
    return personToJson(*this);
}

TransferObject TransferObject::fromJson(const QJsonObject &json)
{
    return personFromJson<TransferObject>(json);
}
QJsonObject TransferObject::toJson() const
{
    return personToJson(*this);
}

MissionPlan MissionPlan::fromJson(const QJsonObject &json)
{
    MissionPlan m;
    m.lat = readDouble(json, "lat");
    // The longitude key is "lon" here, while Location uses "lng", so the JSON of one cannot be
    // read as the other.
    m.lon = readDouble(json, "lon");
    m.title = readText(json, "title");
    m.address = readText(json, "address");
    m.time = readInt(json, "time");
    m.stationId = readInt(json, "stationId");
    m.orderId = readInt(json, "orderId");
    m.missionPlanType = readText(json, "missionPlanType");
    // A plan without these keys gets scheduleType 1, distance 0 and isButlerAutoDispatch true.
    // toJson() writes the first and last, so a fallback goes out just like a value the server
    // sent.
    m.scheduleType = readInt(json, "scheduleType", 1);
    m.distance = readInt(json, "distance", 0);
    m.isButlerAutoDispatch = readBool(json, "isButlerAutoDispatch", true);
    return m;
}

// distance is read but not written: a plan with distance 500 comes back from a round trip with 0.
QJsonObject MissionPlan::toJson() const
{
    QJsonObject json;
    write(json, "lat", lat);
    write(json, "lon", lon);
    write(json, "title", title);
    write(json, "address", address);
    write(json, "time", time);
    write(json, "stationId", stationId);
    write(json, "orderId", orderId);
    write(json, "missionPlanType", missionPlanType);
    write(json, "scheduleType", scheduleType);
    write(json, "isButlerAutoDispatch", isButlerAutoDispatch);
    return json;
}

WorkStatusLog WorkStatusLog::fromJson(const QJsonObject &json)
{
    WorkStatusLog w;
    w.status = readInt(json, "status");
    // statusText is derived from status and is not read from the JSON: 0 gives the offline label,
    // 1 the online label. Any other value takes neither branch and leaves the text as the default
    // constructor made it.
    if (w.status == 0)
        w.statusText = QStringLiteral("下线");
    else if (w.status == 1)
        w.statusText = QStringLiteral("上线");
    w.timestamp = readInt(json, "timestamp");
    return w;
}

// statusText is left out because fromJson() rebuilds it from status. Code that changes status on
// an existing object has to set the text as well, since this method does not recompute it.
QJsonObject WorkStatusLog::toJson() const
{
    QJsonObject json;
    write(json, "status", status);
    write(json, "timestamp", timestamp);
    return json;
}

} // namespace app
