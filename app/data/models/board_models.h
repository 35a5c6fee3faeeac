#pragma once

#include "data/models/json_fields.h"

#include <QMetaType>

namespace app {

/// A pending move of all orders of one vehicle to another vehicle, with its operator (a butler).
class TransferTask
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptInt, fromVehicleId)
    APP_MODEL_FIELD(OptText, fromVehicleName)
    APP_MODEL_FIELD(OptInt, fromVehicleVin)
    APP_MODEL_FIELD(OptInt, operationId)
    APP_MODEL_FIELD(OptText, operationName)
    APP_MODEL_FIELD(OptInt, toVehicleId)
    APP_MODEL_FIELD(OptText, toVehicleName)
    APP_MODEL_FIELD(OptInt, toVehicleVin)
public:
    static TransferTask fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const TransferTask &, const TransferTask &) = default;
};

/// Extra state of a vehicle on the live board: its waiting end and its transfer task.
class ExtraData
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, waitingEndTime)
    APP_MODEL_FIELD(std::optional<TransferTask>, transferTask)
public:
    static ExtraData fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const ExtraData &, const ExtraData &) = default;
};

/// One vehicle's state as the live order board shows it above the vehicle's orders.
class VehicleStateModel
{
    Q_GADGET
    /// Always sent by the server; 0 for an entry that lacks it.
    APP_MODEL_FIELD(qint64, vehicleId, 0)
    APP_MODEL_FIELD(OptText, vehicleName)
    /// Time stamp (epoch seconds) the header counts down to.
    APP_MODEL_FIELD(qint64, timestamp, 0)
    APP_MODEL_FIELD(OptText, normalTemplate)
    APP_MODEL_FIELD(OptText, overTimeTemplate)
    APP_MODEL_FIELD(OptText, placeholder)
    APP_MODEL_FIELD(bool, arrivedShop, false)
    APP_MODEL_FIELD(OptInt, iconIndex)
    APP_MODEL_FIELD(std::optional<ExtraData>, extraData)
public:
    static VehicleStateModel fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const VehicleStateModel &, const VehicleStateModel &) = default;
};

/// One entry of an order's delivery log.
class DeliveryLog
{
    Q_GADGET
    APP_MODEL_FIELD(OptText, abnormalReason)
    APP_MODEL_FIELD(OptText, abnormalType)
    APP_MODEL_FIELD(OptInt, cabinetIndex)
    APP_MODEL_FIELD(OptBool, isManualSchedule)
    APP_MODEL_FIELD(OptText, message)
    APP_MODEL_FIELD(OptText, operatorName)
    APP_MODEL_FIELD(QStringList, orderTitles)
    APP_MODEL_FIELD(QStringList, receiverNames)
    APP_MODEL_FIELD(OptText, riderCommunityName)
    APP_MODEL_FIELD(OptText, riderName)
    APP_MODEL_FIELD(OptText, stationName)
    APP_MODEL_FIELD(OptInt, timestamp)
    APP_MODEL_FIELD(OptText, typeName)
    APP_MODEL_FIELD(OptText, vehicleCommunityName)
    APP_MODEL_FIELD(OptText, vehicleName)
public:
    static DeliveryLog fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const DeliveryLog &, const DeliveryLog &) = default;
};

/// One row of the station's ranking.
class RankingModel
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
    APP_MODEL_FIELD(OptInt, ranking)
    APP_MODEL_FIELD(OptInt, taskCount)
    /// Percent.
    APP_MODEL_FIELD(OptDouble, onTimeRate)
public:
    static RankingModel fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const RankingModel &, const RankingModel &) = default;
};

/// The on-time rate of one order origin.
class OnTimeRate
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, type)
    APP_MODEL_FIELD(OptText, originName)
    /// The rate in percent as the server formats it (a number sent instead is kept as its text).
    APP_MODEL_FIELD(OptText, rate)
public:
    static OnTimeRate fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const OnTimeRate &, const OnTimeRate &) = default;
};

} // namespace app

Q_DECLARE_METATYPE(app::TransferTask)
Q_DECLARE_METATYPE(app::ExtraData)
Q_DECLARE_METATYPE(app::VehicleStateModel)
Q_DECLARE_METATYPE(app::DeliveryLog)
Q_DECLARE_METATYPE(app::RankingModel)
Q_DECLARE_METATYPE(app::OnTimeRate)
