#pragma once

#include "data/models/json_fields.h"

#include <QMetaType>

namespace app {

/// A point on the map as the server sends it: latitude and longitude in degrees.
class Location
{
    Q_GADGET
    APP_MODEL_FIELD(OptDouble, lat)
    APP_MODEL_FIELD(OptDouble, lng)
public:
    static Location fromJson(const QJsonObject &json);
    /// Always writes "lat" and "lng", null included.
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const Location &, const Location &) = default;
};

/// The pick-up point of an order (same shape as Location).
class PickLocation
{
    Q_GADGET
    APP_MODEL_FIELD(OptDouble, lat)
    APP_MODEL_FIELD(OptDouble, lng)
public:
    static PickLocation fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const PickLocation &, const PickLocation &) = default;
};

/// The delivery point of an order (same shape as Location).
class DeliveryLocation
{
    Q_GADGET
    APP_MODEL_FIELD(OptDouble, lat)
    APP_MODEL_FIELD(OptDouble, lng)
public:
    static DeliveryLocation fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const DeliveryLocation &, const DeliveryLocation &) = default;
};

/// Extra data of an order that depends on its origin. openCabinetCode is a secret: never log it.
class OrderExtension
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, plannedArriveTime)
    APP_MODEL_FIELD(OptText, openCabinetCode)
    APP_MODEL_FIELD(OptInt, orderCount)
    APP_MODEL_FIELD(OptInt, packageCount)
    APP_MODEL_FIELD(OptInt, plannedLeaveTime)
public:
    static OrderExtension fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const OrderExtension &, const OrderExtension &) = default;
};

/// One order as the lists show it. Default-constructed, every field is null.
class TaskModel
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, serial)
    APP_MODEL_FIELD(OptText, title)
    APP_MODEL_FIELD(OptText, contactNumber)
    APP_MODEL_FIELD(OptText, pickAddress)
    APP_MODEL_FIELD(std::optional<PickLocation>, pickLocation)
    APP_MODEL_FIELD(OptText, deliveryAddress)
    APP_MODEL_FIELD(std::optional<DeliveryLocation>, deliveryLocation)
    APP_MODEL_FIELD(OptText, receiverName)
    APP_MODEL_FIELD(OptText, receiverMobile)
    APP_MODEL_FIELD(OptText, community)
    APP_MODEL_FIELD(OptInt, taskType)
    APP_MODEL_FIELD(OptInt, taskStatus)
    APP_MODEL_FIELD(OptInt, stationId)
    APP_MODEL_FIELD(OptText, vehicleName)
    APP_MODEL_FIELD(OptInt, cabinetIndex)
    APP_MODEL_FIELD(OptInt, planFinishTime)
    APP_MODEL_FIELD(OptInt, planArriveTime)
    APP_MODEL_FIELD(OptInt, vehicleArriveTime)
    APP_MODEL_FIELD(OptInt, userOrderTime)
    APP_MODEL_FIELD(OptText, remark)
    APP_MODEL_FIELD(OptText, pickCode)
    APP_MODEL_FIELD(OptText, cargoSpace)
    APP_MODEL_FIELD(OptInt, orderFinishTime)
    APP_MODEL_FIELD(OptText, butlerName)
    APP_MODEL_FIELD(OptText, butlerMobile)
    APP_MODEL_FIELD(OptText, loaderName)
    APP_MODEL_FIELD(OptText, loaderMobile)
    APP_MODEL_FIELD(OptText, riderName)
    APP_MODEL_FIELD(OptText, riderMobile)
    APP_MODEL_FIELD(OptInt, cargoNum)
    APP_MODEL_FIELD(OptDouble, cargoWeight)
    APP_MODEL_FIELD(OptInt, abnormalCategory)
    APP_MODEL_FIELD(OptBool, isInner)
    APP_MODEL_FIELD(OptInt, deliveryType)
    APP_MODEL_FIELD(OptInt, scheduleType)
    APP_MODEL_FIELD(OptInt, notAutoDispatchTo)
    APP_MODEL_FIELD(OptInt, preDispatchType)
    APP_MODEL_FIELD(OptBool, isPackaged)
    APP_MODEL_FIELD(OptDouble, distance)
    APP_MODEL_FIELD(OptInt, originType)
    APP_MODEL_FIELD(OptText, originTypeName)
    /// The entry of "extension" named by "originTypeName"; null unless both are present.
    APP_MODEL_FIELD(std::optional<OrderExtension>, extension)
public:
    static TaskModel fromJson(const QJsonObject &json);
    /// Never writes planArriveTime, vehicleArriveTime, notAutoDispatchTo, isPackaged,
    /// originType, originTypeName or extension.
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const TaskModel &, const TaskModel &) = default;
};

/// One cargo line of an order.
class Goods
{
    Q_GADGET
    APP_MODEL_FIELD(OptText, cargoName)
    APP_MODEL_FIELD(OptInt, cargoNum)
    APP_MODEL_FIELD(OptText, cargoSpec)
    APP_MODEL_FIELD(OptText, cargoUnit)
    APP_MODEL_FIELD(OptDouble, cargoWeight)
public:
    static Goods fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const Goods &, const Goods &) = default;
};

/// One abnormal report filed on an order, by whom and with which photos.
class AbnormalModel
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptInt, orderId)
    APP_MODEL_FIELD(OptInt, updateTime)
    APP_MODEL_FIELD(OptInt, userId)
    APP_MODEL_FIELD(OptText, userName)
    APP_MODEL_FIELD(OptText, userMobile)
    APP_MODEL_FIELD(OptInt, abnormalCategory)
    APP_MODEL_FIELD(OptInt, abnormalType)
    APP_MODEL_FIELD(OptText, abnormalReason)
    APP_MODEL_FIELD(QStringList, imageList)
public:
    static AbnormalModel fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const AbnormalModel &, const AbnormalModel &) = default;
};

/// One order as its detail page shows it, with its cargo lines and abnormal reports.
/// Default-constructed, every field is null except cargoList, which is empty.
class OrderDetail
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, taskType)
    APP_MODEL_FIELD(OptInt, userOrderTime)
    APP_MODEL_FIELD(OptText, butlerName)
    APP_MODEL_FIELD(OptText, deliveryAddress)
    APP_MODEL_FIELD(std::optional<Location>, pickLocation)
    APP_MODEL_FIELD(OptText, cargoSpace)
    APP_MODEL_FIELD(OptText, community)
    APP_MODEL_FIELD(OptText, serial)
    APP_MODEL_FIELD(OptInt, takeTime)
    APP_MODEL_FIELD(OptInt, planFinishTime)
    APP_MODEL_FIELD(OptText, riderMobile)
    APP_MODEL_FIELD(std::optional<Location>, deliveryLocation)
    APP_MODEL_FIELD(std::optional<Location>, orderLocation)
    APP_MODEL_FIELD(OptBool, isCanceled)
    APP_MODEL_FIELD(OptText, vehicleName)
    APP_MODEL_FIELD(OptText, contactMobile)
    APP_MODEL_FIELD(OptInt, taskStatus)
    APP_MODEL_FIELD(OptText, abnormalReason)
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, loaderMobile)
    APP_MODEL_FIELD(OptText, pickAddress)
    APP_MODEL_FIELD(OptText, receiverMobile)
    APP_MODEL_FIELD(OptText, title)
    APP_MODEL_FIELD(OptText, receiverName)
    APP_MODEL_FIELD(OptInt, relayTime)
    APP_MODEL_FIELD(OptInt, orderFinishTime)
    APP_MODEL_FIELD(OptInt, deliveryType)
    APP_MODEL_FIELD(OptInt, cabinetIndex)
    APP_MODEL_FIELD(OptInt, scheduleTime)
    APP_MODEL_FIELD(OptInt, originType)
    APP_MODEL_FIELD(OptText, loaderName)
    APP_MODEL_FIELD(OptText, riderName)
    APP_MODEL_FIELD(OptText, remark)
    APP_MODEL_FIELD(OptInt, loadTime)
    APP_MODEL_FIELD(OptText, butlerMobile)
    APP_MODEL_FIELD(std::optional<QList<AbnormalModel>>, abnormalList)
    /// The label of the number "signedType" (0-3); null for any other value.
    APP_MODEL_FIELD(OptText, signedType)
    APP_MODEL_FIELD(OptTextList, signedImageList)
    APP_MODEL_FIELD(OptBool, isAddressModifyAble)
    APP_MODEL_FIELD(OptText, stationName)
    APP_MODEL_FIELD(std::optional<QList<Goods>>, cargoList, QList<Goods>{})
    APP_MODEL_FIELD(std::optional<Location>, finishedLocation)
public:
    static OrderDetail fromJson(const QJsonObject &json);
    /// Writes abnormalList always (an empty array when null); never signedType,
    /// signedImageList, stationName, cargoList or finishedLocation.
    [[nodiscard]] QJsonObject toJson() const;
    /// The label of a "signedType" number, or null outside 0-3.
    static OptText signedTypeLabel(qint64 signedType);
    friend bool operator==(const OrderDetail &, const OrderDetail &) = default;
};

/// One re-dispatch reason of the reason sheet; built in code, never parsed.
class AbnormalType
{
    Q_GADGET
    APP_MODEL_FIELD(QString, name)
    APP_MODEL_FIELD(qint64, value, -1)
public:
    AbnormalType() = default;
    AbnormalType(QString reasonName, qint64 reasonValue)
        : name(std::move(reasonName))
        , value(reasonValue)
    {
    }
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const AbnormalType &, const AbnormalType &) = default;
};

} // namespace app

Q_DECLARE_METATYPE(app::Location)
Q_DECLARE_METATYPE(app::PickLocation)
Q_DECLARE_METATYPE(app::DeliveryLocation)
Q_DECLARE_METATYPE(app::OrderExtension)
Q_DECLARE_METATYPE(app::TaskModel)
Q_DECLARE_METATYPE(app::Goods)
Q_DECLARE_METATYPE(app::AbnormalModel)
Q_DECLARE_METATYPE(app::OrderDetail)
Q_DECLARE_METATYPE(app::AbnormalType)
