#pragma once

#include "data/models/json_fields.h"
#include "data/models/order_models.h"

#include <QMetaType>

#include <memory>

namespace app {

/// A rider, loader or butler as the people lists show them. Default-constructed, every field is
/// null except isPartTime (false). Detail pages change a record in place (limits, part-time,
/// dispatch window) through a shared RiderModelPtr so the list shows the new values.
class RiderModel
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
    APP_MODEL_FIELD(OptText, mobile)
    APP_MODEL_FIELD(OptInt, userType)
    APP_MODEL_FIELD(OptInt, shopId)
    APP_MODEL_FIELD(OptText, shopName)
    /// Working state 0-6.
    APP_MODEL_FIELD(OptInt, workingState)
    APP_MODEL_FIELD(OptInt, workingStateTime)
    APP_MODEL_FIELD(OptInt, totalOrderCount)
    APP_MODEL_FIELD(OptInt, doingOrderCount)
    APP_MODEL_FIELD(OptInt, deliveringOrderCount)
    APP_MODEL_FIELD(OptInt, maxOrderCount)
    APP_MODEL_FIELD(OptInt, waitingEndTime)
    /// The names of the bound communities, as received.
    APP_MODEL_FIELD(OptArray, bindCommunities)
    APP_MODEL_FIELD(OptInt, maxTransferCount)
    APP_MODEL_FIELD(OptInt, transferCount)
    APP_MODEL_FIELD(bool, isPartTime, false)
    APP_MODEL_FIELD(OptInt, takingOrderCount)
    APP_MODEL_FIELD(OptInt, communityCount)
    APP_MODEL_FIELD(std::optional<Location>, location)
public:
    static RiderModel fromJson(const QJsonObject &json);
    /// Never writes deliveringOrderCount, maxTransferCount, transferCount, takingOrderCount or
    /// location.
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const RiderModel &, const RiderModel &) = default;
};

/// Shared handle of a person record that several pages show and change.
using RiderModelPtr = std::shared_ptr<RiderModel>;

/// The shop a staff member belongs to.
class InnerShop
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
    APP_MODEL_FIELD(std::optional<Location>, location)
public:
    static InnerShop fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const InnerShop &, const InnerShop &) = default;
};

/// One station of a staff member.
class Station
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
    APP_MODEL_FIELD(std::optional<Location>, location)
public:
    static Station fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const Station &, const Station &) = default;
};

/// One staff member's detail (the "/user/detail" reply). Default-constructed, every field is
/// null; unlike RiderModel, the order counts and isPartTime have no defaults.
class UserDetail
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
    APP_MODEL_FIELD(OptText, mobile)
    APP_MODEL_FIELD(OptInt, userType)
    APP_MODEL_FIELD(OptInt, shopId)
    APP_MODEL_FIELD(OptText, shopName)
    APP_MODEL_FIELD(OptInt, workingState)
    APP_MODEL_FIELD(OptInt, workingStateTime)
    APP_MODEL_FIELD(OptInt, waitingEndTime)
    APP_MODEL_FIELD(OptInt, maxOrderCount)
    APP_MODEL_FIELD(OptInt, totalOrderCount)
    APP_MODEL_FIELD(OptInt, doingOrderCount)
    APP_MODEL_FIELD(OptInt, takingOrderCount)
    APP_MODEL_FIELD(OptInt, deliveringOrderCount)
    APP_MODEL_FIELD(OptInt, maxTransferCount)
    APP_MODEL_FIELD(OptInt, transferCount)
    APP_MODEL_FIELD(OptBool, isPartTime)
    APP_MODEL_FIELD(std::optional<InnerShop>, innerShop)
    APP_MODEL_FIELD(OptInt, communityCount)
    /// Read from "stations", written under "station".
    APP_MODEL_FIELD(std::optional<QList<Station>>, stations)
    APP_MODEL_FIELD(std::optional<QList<TaskModel>>, tasks)
public:
    static UserDetail fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const UserDetail &, const UserDetail &) = default;
};

/// A butler as the community groups and the people picker hold it.
class Butlers
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
    APP_MODEL_FIELD(OptInt, workingState)
public:
    static Butlers fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const Butlers &, const Butlers &) = default;
};

/// A candidate operator (a butler) or target vehicle of a vehicle-to-vehicle transfer task.
class TransferObject
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
    APP_MODEL_FIELD(OptInt, workingState)
public:
    static TransferObject fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const TransferObject &, const TransferObject &) = default;
};

/// One planned stop of a rider or butler. Coordinates are "lat"/"lon".
class MissionPlan
{
    Q_GADGET
    APP_MODEL_FIELD(OptDouble, lat)
    APP_MODEL_FIELD(OptDouble, lon)
    APP_MODEL_FIELD(OptText, title)
    APP_MODEL_FIELD(OptText, address)
    APP_MODEL_FIELD(OptInt, time)
    APP_MODEL_FIELD(OptInt, stationId)
    APP_MODEL_FIELD(OptInt, orderId)
    /// "PICK" or "DELIVERY".
    APP_MODEL_FIELD(OptText, missionPlanType)
    APP_MODEL_FIELD(qint64, scheduleType, 1)
    /// Metres from the preceding stop.
    APP_MODEL_FIELD(qint64, distance, 0)
    APP_MODEL_FIELD(bool, isButlerAutoDispatch, true)
public:
    static MissionPlan fromJson(const QJsonObject &json);
    /// Never writes distance.
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const MissionPlan &, const MissionPlan &) = default;
};

/// One online or offline event of a staff member, with its text.
class WorkStatusLog
{
    Q_GADGET
    /// 0 offline, 1 online.
    APP_MODEL_FIELD(OptInt, status)
    /// "下线" for 0, "上线" for 1, null otherwise.
    APP_MODEL_FIELD(OptText, statusText)
    APP_MODEL_FIELD(OptInt, timestamp)
public:
    static WorkStatusLog fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const WorkStatusLog &, const WorkStatusLog &) = default;
};

} // namespace app

Q_DECLARE_METATYPE(app::RiderModel)
Q_DECLARE_METATYPE(app::RiderModelPtr)
Q_DECLARE_METATYPE(app::InnerShop)
Q_DECLARE_METATYPE(app::Station)
Q_DECLARE_METATYPE(app::UserDetail)
Q_DECLARE_METATYPE(app::Butlers)
Q_DECLARE_METATYPE(app::TransferObject)
Q_DECLARE_METATYPE(app::MissionPlan)
Q_DECLARE_METATYPE(app::WorkStatusLog)
