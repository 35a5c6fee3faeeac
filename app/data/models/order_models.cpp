/*
 * Converts delivery tasks, order details and their nested parts between JSON and typed fields.
 * Each fromJson fills a fresh model key by key and delegates nested objects and lists to the
 * fromJson of their own type; toJson goes the same way in reverse. Fields are read either as
 * optionals that stay empty or with a fallback that hides absence. Reading and writing are not
 * symmetric for tasks and order details: several keys are read but not written, so a model rebuilt
 * from its own output can differ from the first.
 */
#include "data/models/order_models.h"

namespace app {

using namespace json;

namespace {

// The coordinates are read independently, so a point may hold only one of them. A whole number is
// accepted as well: {"lat": 30} gives lat 30.0 and an empty lng.
template <class Point>
Point pointFromJson(const QJsonObject &json)
{
    Point point;
    point.lat = readDouble(json, "lat");
    point.lng = readDouble(json, "lng");
    return point;
}

// Both keys are written in every case, with null for an empty coordinate. Leaving out a whole
// point is up to the owner, which uses writeIfPresent.
template <class Point>
QJsonObject pointToJson(const Point &point)
{
    QJsonObject json;
    write(json, "lat", point.lat);
    write(json, "lng", point.lng);
    return json;
}

} // namespace

Location Location::fromJson(const QJsonObject &json)
{
    return pointFromJson<Location>(json);
}
QJsonObject Location::toJson() const
{
    return pointToJson(*this);
}

PickLocation PickLocation::fromJson(const QJsonObject &json)
{
    return pointFromJson<PickLocation>(json);
}
QJsonObject PickLocation::toJson() const
{
    return pointToJson(*this);
}

DeliveryLocation DeliveryLocation::fromJson(const QJsonObject &json)
{
    return pointFromJson<DeliveryLocation>(json);
}
QJsonObject DeliveryLocation::toJson() const
{
    return pointToJson(*this);
}

OrderExtension OrderExtension::fromJson(const QJsonObject &json)
{
    OrderExtension e;
    // The counts and times here are exact integers: 3.0 is read as 3, while 3.5 or the text "3"
    // leaves the field empty.
    e.plannedArriveTime = readInt(json, "plannedArriveTime");
    e.openCabinetCode = readText(json, "openCabinetCode");
    e.orderCount = readInt(json, "orderCount");
    e.packageCount = readInt(json, "packageCount");
    e.plannedLeaveTime = readInt(json, "plannedLeaveTime");
    return e;
}

QJsonObject OrderExtension::toJson() const
{
    QJsonObject json;
    write(json, "plannedArriveTime", plannedArriveTime);
    write(json, "openCabinetCode", openCabinetCode);
    write(json, "orderCount", orderCount);
    write(json, "packageCount", packageCount);
    write(json, "plannedLeaveTime", plannedLeaveTime);
    return json;
}

// Accepts any object, even an empty one, and reports no errors: a field that cannot be read is
// left empty or takes its fallback. Callers that need a certain field, such as the id, have to
// test it themselves.
TaskModel TaskModel::fromJson(const QJsonObject &json)
{
    TaskModel t;
    t.id = readInt(json, "id");
    t.serial = readText(json, "serial");
    t.title = readText(json, "title");
    t.contactNumber = readText(json, "contactNumber");
    t.pickAddress = readText(json, "pickAddress");
    // Any object gives a present location, even {} with both coordinates empty; null or another
    // type gives none. Check the coordinates as well as the location before using them.
    t.pickLocation = readModel<PickLocation>(json, "pickLocation");
    t.deliveryAddress = readText(json, "deliveryAddress");
    t.deliveryLocation = readModel<DeliveryLocation>(json, "deliveryLocation");
    t.receiverName = readText(json, "receiverName");
    t.receiverMobile = readText(json, "receiverMobile");
    // An absent community becomes an empty text here, whereas OrderDetail reads the same key
    // without a fallback.
    t.community = readText(json, "community", QString());
    t.taskType = readInt(json, "taskType");
    t.taskStatus = readInt(json, "taskStatus");
    t.stationId = readInt(json, "stationId");
    t.vehicleName = readText(json, "vehicleName");
    t.cabinetIndex = readInt(json, "cabinetIndex");
    t.planFinishTime = readInt(json, "planFinishTime");
    // For this time and the next, 0 stands for "not sent" and cannot be told from a 0 in the JSON.
    // planFinishTime above has no fallback and keeps the difference.
    t.planArriveTime = readInt(json, "planArriveTime", 0);
    t.vehicleArriveTime = readInt(json, "vehicleArriveTime", 0);
    t.userOrderTime = readInt(json, "userOrderTime");
    t.remark = readText(json, "remark");
    t.pickCode = readText(json, "pickCode");
    t.cargoSpace = readText(json, "cargoSpace");
    t.orderFinishTime = readInt(json, "orderFinishTime");
    t.butlerName = readText(json, "butlerName");
    t.butlerMobile = readText(json, "butlerMobile");
    t.loaderName = readText(json, "loaderName");
    t.loaderMobile = readText(json, "loaderMobile");
    t.riderName = readText(json, "riderName");
    t.riderMobile = readText(json, "riderMobile");
    t.cargoNum = readInt(json, "cargoNum");
    // Stays empty when not sent, while distance below falls back to 0.0.
    t.cargoWeight = readDouble(json, "cargoWeight");
    t.abnormalCategory = readInt(json, "abnormalCategory");
    // The numbers 0 and 1 are accepted as well; anything else, such as 2 or "true", falls back to
    // false.
    t.isInner = readBool(json, "isInner", false);
    t.deliveryType = readInt(json, "deliveryType");
    t.scheduleType = readInt(json, "scheduleType");
    t.notAutoDispatchTo = readInt(json, "notAutoDispatchTo", 0);
    t.preDispatchType = readInt(json, "preDispatchType", 0);
    t.isPackaged = readBool(json, "isPackaged", false);
    t.distance = readDouble(json, "distance", 0.0);
    t.originType = readInt(json, "originType");
    // Has to be read before the extension lookup below, which uses this name as its key.
    t.originTypeName = readText(json, "originTypeName");
    // "extension" holds one entry per origin; only the entry of this order's origin counts.
    const auto extensions = readObject(json, "extension");
    // Without an origin name no entry can be chosen, so the extension keeps its initial value even
    // if entries were sent.
    if (extensions && t.originTypeName) {
        // Origin names are free text (not necessarily Latin-1): look the entry up by QString.
        const QJsonValue entry = extensions->value(*t.originTypeName);
        // With the origin name "A" and {"A": {"orderCount": 3}, "B": {"orderCount": 5}}, the task
        // gets the order count 3. A name without an entry gives Undefined, which is not an object,
        // and leaves the extension untouched.
        if (entry.isObject())
            t.extension = OrderExtension::fromJson(entry.toObject());
    }
    return t;
}

// Writes a subset of what fromJson reads: planArriveTime, vehicleArriveTime, notAutoDispatchTo,
// isPackaged, originType, originTypeName and the extension are not included. A task read back from
// this output has 0 for both arrival times and no extension, so do not use the round trip as a
// full copy.
QJsonObject TaskModel::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "serial", serial);
    write(json, "contactNumber", contactNumber);
    write(json, "pickAddress", pickAddress);
    // The key is left out when there is no location. Reading gives the same result for an absent
    // key and for null, so this matters only to whoever receives the JSON.
    writeIfPresent(json, "pickLocation", pickLocation);
    write(json, "deliveryAddress", deliveryAddress);
    writeIfPresent(json, "deliveryLocation", deliveryLocation);
    write(json, "receiverName", receiverName);
    write(json, "receiverMobile", receiverMobile);
    write(json, "taskType", taskType);
    write(json, "taskStatus", taskStatus);
    write(json, "vehicleName", vehicleName);
    write(json, "cabinetIndex", cabinetIndex);
    write(json, "planFinishTime", planFinishTime);
    write(json, "userOrderTime", userOrderTime);
    write(json, "remark", remark);
    write(json, "pickCode", pickCode);
    write(json, "title", title);
    write(json, "cargoSpace", cargoSpace);
    write(json, "orderFinishTime", orderFinishTime);
    write(json, "butlerName", butlerName);
    write(json, "butlerMobile", butlerMobile);
    write(json, "loaderName", loaderName);
    write(json, "loaderMobile", loaderMobile);
    write(json, "riderName", riderName);
    write(json, "riderMobile", riderMobile);
    write(json, "cargoNum", cargoNum);
    write(json, "cargoWeight", cargoWeight);
    write(json, "abnormalCategory", abnormalCategory);
    write(json, "isInner", isInner);
    write(json, "community", community);
    write(json, "deliveryType", deliveryType);
    write(json, "scheduleType", scheduleType);
    write(json, "stationId", stationId);
    write(json, "preDispatchType", preDispatchType);
    write(json, "distance", distance);
    return json;
}

Goods Goods::fromJson(const QJsonObject &json)
{
    Goods g;
    g.cargoName = readText(json, "cargoName");
    // Must be whole, unlike the weight: 2.5 gives no count, while cargoWeight takes both 2 and
    // 2.5.
    g.cargoNum = readInt(json, "cargoNum");
    g.cargoSpec = readText(json, "cargoSpec");
    g.cargoUnit = readText(json, "cargoUnit");
    g.cargoWeight = readDouble(json, "cargoWeight");
    return g;
}

QJsonObject Goods::toJson() const
{
    QJsonObject json;
    write(json, "cargoName", cargoName);
    write(json, "cargoNum", cargoNum);
    write(json, "cargoSpec", cargoSpec);
    write(json, "cargoUnit", cargoUnit);
    write(json, "cargoWeight", cargoWeight);
    return json;
}

AbnormalModel AbnormalModel::fromJson(const QJsonObject &json)
{
    AbnormalModel a;
    a.id = readInt(json, "id");
    a.orderId = readInt(json, "orderId");
    a.updateTime = readInt(json, "updateTime");
    a.userId = readInt(json, "userId");
    a.userName = readText(json, "userName");
    a.userMobile = readText(json, "userMobile");
    a.abnormalCategory = readInt(json, "abnormalCategory");
    a.abnormalType = readInt(json, "abnormalType");
    a.abnormalReason = readText(json, "abnormalReason");
    // No array and an empty array both end as an empty list, so code using the images needs no
    // null check. Elements that are not texts are dropped.
    a.imageList = readTextList(json, "imageList").value_or(QStringList());
    return a;
}

QJsonObject AbnormalModel::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "orderId", orderId);
    write(json, "updateTime", updateTime);
    write(json, "userId", userId);
    write(json, "userName", userName);
    write(json, "abnormalCategory", abnormalCategory);
    write(json, "abnormalType", abnormalType);
    write(json, "abnormalReason", abnormalReason);
    // Written as an array even when nothing was received, so an absent imageList comes back as [].
    write(json, "imageList", imageList);
    write(json, "userMobile", userMobile);
    return json;
}

// Maps the codes 0 to 3 to display text; any other code, including a negative one, gives an empty
// result that the caller must handle.
OptText OrderDetail::signedTypeLabel(qint64 signedType)
{
    switch (signedType) {
    case 0:
        return QStringLiteral("本人签收");
    case 1:
        return QStringLiteral("指定位置签收");
    case 2:
        return QStringLiteral("家人/邻居代收");
    case 3:
        return QStringLiteral("其他");
    default:
        return std::nullopt;
    }
}

// Follows the same lenient rules as TaskModel::fromJson, but the lists of abnormal reports,
// signature images and goods fall back to empty lists.
OrderDetail OrderDetail::fromJson(const QJsonObject &json)
{
    OrderDetail d;
    d.taskType = readInt(json, "taskType");
    d.userOrderTime = readInt(json, "userOrderTime");
    d.butlerName = readText(json, "butlerName");
    d.deliveryAddress = readText(json, "deliveryAddress");
    // The locations of an order detail share the type Location, while a task uses PickLocation and
    // DeliveryLocation; the JSON shape is the same.
    d.pickLocation = readModel<Location>(json, "pickLocation");
    d.cargoSpace = readText(json, "cargoSpace");
    d.community = readText(json, "community");
    d.serial = readText(json, "serial");
    d.takeTime = readInt(json, "takeTime");
    d.planFinishTime = readInt(json, "planFinishTime");
    d.riderMobile = readText(json, "riderMobile");
    d.deliveryLocation = readModel<Location>(json, "deliveryLocation");
    d.orderLocation = readModel<Location>(json, "orderLocation");
    d.isCanceled = readBool(json, "isCanceled", false);
    d.vehicleName = readText(json, "vehicleName");
    d.contactMobile = readText(json, "contactMobile");
    d.taskStatus = readInt(json, "taskStatus");
    d.abnormalReason = readText(json, "abnormalReason");
    d.id = readInt(json, "id");
    d.loaderMobile = readText(json, "loaderMobile");
    d.pickAddress = readText(json, "pickAddress");
    d.receiverMobile = readText(json, "receiverMobile");
    d.title = readText(json, "title");
    d.receiverName = readText(json, "receiverName");
    d.relayTime = readInt(json, "relayTime");
    d.orderFinishTime = readInt(json, "orderFinishTime");
    d.deliveryType = readInt(json, "deliveryType");
    d.cabinetIndex = readInt(json, "cabinetIndex");
    d.scheduleTime = readInt(json, "scheduleTime");
    d.originType = readInt(json, "originType");
    d.loaderName = readText(json, "loaderName");
    d.riderName = readText(json, "riderName");
    d.remark = readText(json, "remark");
    d.loadTime = readInt(json, "loadTime");
    d.butlerMobile = readText(json, "butlerMobile");
    d.abnormalList = readModelList<AbnormalModel>(json, "abnormalList").value_or(QList<AbnormalModel>());
    // Replaces the code with its text: 2 becomes "家人/邻居代收". An unknown code such as 9 empties the
    // field, and without a whole-number code the field keeps its initial value.
    if (const auto signedType = readInt(json, "signedType"))
        d.signedType = signedTypeLabel(*signedType);
    d.signedImageList = readTextList(json, "signedImageList").value_or(QStringList());
    d.isAddressModifyAble = readBool(json, "isAddressModifyAble", false);
    d.stationName = readText(json, "stationName");
    // Elements that are not objects are skipped, so the list may be shorter than the array sent.
    d.cargoList = readModelList<Goods>(json, "cargoList").value_or(QList<Goods>());
    d.finishedLocation = readModel<Location>(json, "finishedLocation");
    return d;
}

// Leaves out signedType, signedImageList, stationName, cargoList and finishedLocation, although
// fromJson reads them. The signature code could not be restored in any case, since only its text
// is kept. An order detail read back from this output has no goods and no signature images.
QJsonObject OrderDetail::toJson() const
{
    QJsonObject json;
    write(json, "taskType", taskType);
    write(json, "userOrderTime", userOrderTime);
    write(json, "butlerName", butlerName);
    write(json, "deliveryAddress", deliveryAddress);
    writeIfPresent(json, "pickLocation", pickLocation);
    write(json, "cargoSpace", cargoSpace);
    write(json, "community", community);
    write(json, "serial", serial);
    write(json, "takeTime", takeTime);
    write(json, "planFinishTime", planFinishTime);
    write(json, "riderMobile", riderMobile);
    writeIfPresent(json, "deliveryLocation", deliveryLocation);
    writeIfPresent(json, "orderLocation", orderLocation);
    write(json, "vehicleName", vehicleName);
    write(json, "contactMobile", contactMobile);
    write(json, "taskStatus", taskStatus);
    write(json, "abnormalReason", abnormalReason);
    write(json, "id", id);
    write(json, "loaderMobile", loaderMobile);
    write(json, "pickAddress", pickAddress);
    write(json, "receiverMobile", receiverMobile);
    write(json, "title", title);
    write(json, "receiverName", receiverName);
    write(json, "orderFinishTime", orderFinishTime);
    write(json, "deliveryType", deliveryType);
    write(json, "cabinetIndex", cabinetIndex);
    write(json, "scheduleTime", scheduleTime);
    write(json, "loaderName", loaderName);
    write(json, "riderName", riderName);
    write(json, "remark", remark);
    write(json, "loadTime", loadTime);
    write(json, "relayTime", relayTime);
    write(json, "butlerMobile", butlerMobile);
    write(json, "originType", originType);
    write(json, "isCanceled", isCanceled);
    write(json, "isAddressModifyAble", isAddressModifyAble);
    // An empty optional is written as [] and not as null, so the receiver finds an array in either
    // case.
    write(json, "abnormalList", abnormalList.value_or(QList<AbnormalModel>()));
    return json;
}

// Both keys appear in the result whatever the fields hold, because write inserts null for an empty
// optional instead of skipping the key.
QJsonObject AbnormalType::toJson() const
{
    QJsonObject json;
    write(json, "name", name);
    write(json, "value", value);
    return json;
}

} // namespace app
