#pragma once

#include "data/models/json_fields.h"
#include "data/models/order_models.h"
#include "data/models/trip_plan_models.h"

#include <QMetaType>

#include <memory>

namespace app {

/// The power state of a vehicle, from the key "openStatus" (the values are its codes).
enum class VehicleStatus : int {
    Shutdown = 0,
    Startup = 1,
    StartupInProgress = 11,
    ShutdownInProgress = 12,
};

/// The state of an "openStatus" code; null for any code but 0, 1, 11 and 12.
std::optional<VehicleStatus> vehicleStatusFromOpenStatus(qint64 openStatus);
/// The text form of a state: "VehicleStatus." followed by its name.
QString vehicleStatusText(VehicleStatus status);

/// QML reads a vehicle state as its "openStatus" code (found by argument-dependent lookup from
/// the field helpers).
inline QVariant toQml(VehicleStatus status)
{
    return static_cast<int>(status);
}

/// One vehicle as the lists, maps and vehicle pages show it. Default-constructed, every field
/// is null. pwd is the cargo-box password: a secret that is never logged.
class VehicleModel
{
    Q_GADGET
    /// Sent as "vehicleId" in the vehicle requests.
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
    /// Charge level in percent.
    APP_MODEL_FIELD(OptDouble, battery)
    APP_MODEL_FIELD(OptInt, workingState)
    APP_MODEL_FIELD(OptInt, workingStateTime)
    APP_MODEL_FIELD(OptInt, totalOrderCount)
    APP_MODEL_FIELD(OptInt, maxOrderCount)
    APP_MODEL_FIELD(OptInt, doingOrderCount)
    APP_MODEL_FIELD(OptInt, loadedOrderCount)
    APP_MODEL_FIELD(OptInt, unloadOrderCount)
    APP_MODEL_FIELD(std::optional<Location>, location)
    APP_MODEL_FIELD(OptBool, isLocked)
    /// The array's elements as received.
    APP_MODEL_FIELD(OptArray, bindCommunities)
    /// True when the cargo-box door is locked.
    APP_MODEL_FIELD(OptBool, cabinetLocked)
    APP_MODEL_FIELD(OptBool, operateAble)
    APP_MODEL_FIELD(std::optional<VehicleStatus>, openStatus)
    /// Heading in radians.
    APP_MODEL_FIELD(OptDouble, heading)
    /// 1 while charging.
    APP_MODEL_FIELD(OptInt, chargeStatus)
    /// The cargo-box password; the configured default when the server sends none.
    APP_MODEL_FIELD(OptText, pwd)
    APP_MODEL_FIELD(OptInt, networkStatus)
    /// The name advertised over Bluetooth LE; empty when it has none.
    APP_MODEL_FIELD(OptText, bleName)
    /// Link latency in milliseconds; -1 is shown as "--".
    APP_MODEL_FIELD(OptInt, latency)
    /// Below 0 the vehicle's device is offline.
    APP_MODEL_FIELD(OptInt, electricStatus)
    APP_MODEL_FIELD(std::optional<TravelStation>, currentAtStation)
    APP_MODEL_FIELD(std::optional<TravelStation>, currentTarget)
    APP_MODEL_FIELD(OptText, alertMsg)
public:
    static VehicleModel fromJson(const QJsonObject &json);
    /// Writes "id", "name", "battery", "workingState", "totalOrderCount", "doingOrderCount",
    /// "isLocked", "bindCommunities" and "location" (when present) only.
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const VehicleModel &, const VehicleModel &) = default;
};

/// One cargo cabinet of a vehicle. commandKey is a secret that is never logged. The cabinet
/// pages change maxOrderCount in place through a shared CabinetPtr.
class Cabinet
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, cabinetId)
    /// The cabinet's 0-based number on the vehicle.
    APP_MODEL_FIELD(OptInt, cabinetIndex)
    APP_MODEL_FIELD(OptText, commandKey)
    APP_MODEL_FIELD(OptText, deviceBind)
    APP_MODEL_FIELD(OptText, lockedFeedback)
    APP_MODEL_FIELD(OptText, unlockedFeedback)
    APP_MODEL_FIELD(OptBool, isLocked)
    APP_MODEL_FIELD(OptInt, maxOrderCount)
    APP_MODEL_FIELD(qint64, loadedOrderCount, 0)
public:
    static Cabinet fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const Cabinet &, const Cabinet &) = default;
};

/// Shared handle of a cabinet whose settings one page changes and another shows.
using CabinetPtr = std::shared_ptr<Cabinet>;

/// A vehicle with its cargo cabinets and dispatch state, as the vehicle detail page shows it.
/// Default-constructed, every field is null.
class VehicleDetailModel
{
    Q_GADGET
    APP_MODEL_FIELD(OptDouble, battery)
    APP_MODEL_FIELD(std::optional<QList<Cabinet>>, cabinets)
    APP_MODEL_FIELD(OptInt, doingOrderCount)
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
    APP_MODEL_FIELD(OptInt, totalOrderCount)
    APP_MODEL_FIELD(OptInt, workingState)
    /// Time stamp until which the vehicle waits (end of its dispatch window).
    APP_MODEL_FIELD(OptInt, waitingEndTime)
    APP_MODEL_FIELD(OptInt, workingStateTime)
    APP_MODEL_FIELD(std::optional<Location>, location)
    APP_MODEL_FIELD(OptText, dispatchStateName)
public:
    static VehicleDetailModel fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const VehicleDetailModel &, const VehicleDetailModel &) = default;
};

/// One reading of a vehicle's tyre pressures. Default-constructed, every field is null.
class TirePressure
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, standardVal)
    APP_MODEL_FIELD(OptInt, normalMax)
    APP_MODEL_FIELD(OptInt, normalMin)
    APP_MODEL_FIELD(OptInt, alertThreshold)
    /// Left front, left rear, right front, right rear.
    APP_MODEL_FIELD(OptInt, tplf)
    APP_MODEL_FIELD(OptInt, tplb)
    APP_MODEL_FIELD(OptInt, tprf)
    APP_MODEL_FIELD(OptInt, tprb)
public:
    static TirePressure fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const TirePressure &, const TirePressure &) = default;
};

/// One camera of a vehicle.
class CameraItem
{
    Q_GADGET
    APP_MODEL_FIELD(OptText, type)
    APP_MODEL_FIELD(OptText, name)
    /// True when the camera's picture is shown mirrored.
    APP_MODEL_FIELD(OptBool, flip)
public:
    static CameraItem fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const CameraItem &, const CameraItem &) = default;
};

/// The RTC room of a vehicle's cameras. token is a secret that is never logged. vehicleId is
/// not read from JSON: it stays -1 until the camera page sets it.
class RtcInfoRs
{
    Q_GADGET
    APP_MODEL_FIELD(qint64, vehicleId, -1)
    APP_MODEL_FIELD(OptText, appId)
    APP_MODEL_FIELD(OptText, roomName)
    APP_MODEL_FIELD(OptText, token)
    APP_MODEL_FIELD(std::optional<QList<CameraItem>>, cameraList)
public:
    static RtcInfoRs fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const RtcInfoRs &, const RtcInfoRs &) = default;
};

} // namespace app

Q_DECLARE_METATYPE(app::VehicleStatus)
Q_DECLARE_METATYPE(app::VehicleModel)
Q_DECLARE_METATYPE(app::Cabinet)
Q_DECLARE_METATYPE(app::CabinetPtr)
Q_DECLARE_METATYPE(app::VehicleDetailModel)
Q_DECLARE_METATYPE(app::TirePressure)
Q_DECLARE_METATYPE(app::CameraItem)
Q_DECLARE_METATYPE(app::RtcInfoRs)
