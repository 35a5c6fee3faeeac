/*
 * Prepares the camera page of one vehicle: the title comes from the route's "vehicle" argument and
 * the current user's shop, then a single request fetches the room information. The title is set
 * before that request is sent, and a failed reply leaves the room information as it was.
 */
#include "modules/camera_play/controllers/camera_play_controller.h"

#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "pagekit/observable.h"
#include "services/user_service.h"
#include "utils/common_util.h"
#include "utils/http_util.h"

#include <QJsonObject>

namespace app {

void CameraPlayController::onInit()
{
    // A missing argument, or one of another type, yields a default-constructed vehicle.
    m_vehicle = pagekit::Navigator::instance().arguments().value(QStringLiteral("vehicle")).value<VehicleModel>();
    QString shopName;
    if (const auto users = pagekit::Container::instance().find<UserService>())
        shopName = CommonUtil::oneLine(users->currentUser().shopName);
    pagekit::assign(this, m_title, CommonUtil::oneLine(m_vehicle.name) + QStringLiteral("-") + shopName,
                    &CameraPlayController::titleChanged);
    getRtcInfo();
}

void CameraPlayController::getRtcInfo()
{
    QVariantMap query;
    if (m_vehicle.id)
        query.insert(QStringLiteral("vehicleId"), *m_vehicle.id);
    HttpUtil::create()->get(
        kRtcInfoPath, query, this,
        [this](const HttpUtil::Reply &reply) {
            if (!HttpUtil::succeeded(reply))
                return;
            RtcInfoRs info = RtcInfoRs::fromJson(*reply);
            // The id is taken from the page's vehicle, not from the reply; -1 marks a vehicle
            // without one.
            info.vehicleId = m_vehicle.id.value_or(-1);
            m_rtcInfo = info;
            Q_EMIT rtcInfoChanged();
        },
        true);
}

void CameraPlayController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
