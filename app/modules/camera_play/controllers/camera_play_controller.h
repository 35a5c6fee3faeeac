#pragma once

#include "data/models/vehicle_models.h"
#include "pagekit/controller.h"

#include <QtQml/qqmlregistration.h>

namespace app {

/// The camera page of one vehicle: loads the vehicle's camera room (app id, room, token and its
/// cameras) once when the page opens; the video view joins the room once an app id is known.
class CameraPlayController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// The vehicle's name, "-" and the logged-in user's shop name.
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    /// True once the room information with an app id has arrived: the video view is shown.
    Q_PROPERTY(bool hasRoom READ hasRoom NOTIFY rtcInfoChanged)
    Q_PROPERTY(qint64 vehicleId READ vehicleId NOTIFY titleChanged)
public:
    static inline const QString kRtcInfoPath = QStringLiteral("/veh_manager/get_camera_rtc_info");

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] VehicleModel vehicle() const { return m_vehicle; }
    [[nodiscard]] qint64 vehicleId() const { return m_vehicle.id.value_or(-1); }
    [[nodiscard]] RtcInfoRs rtcInfo() const { return m_rtcInfo; }
    [[nodiscard]] bool hasRoom() const { return m_rtcInfo.appId.has_value(); }

    /// Asks for the room information with the loading overlay; a reply with status 0 replaces it.
    void getRtcInfo();
    /// Leaves the page.
    Q_INVOKABLE void back();

Q_SIGNALS:
    void titleChanged();
    void rtcInfoChanged();

protected:
    void onInit() override;

private:
    VehicleModel m_vehicle;
    RtcInfoRs m_rtcInfo;
    QString m_title;
};

} // namespace app
