#pragma once

#include "modules/common/settings_list_controller.h"

#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the vehicle manager's "mine" tab (title "设置"): trip records, arrival
/// notifications, the feedback questionnaire, then the shared settings rows. Its version row acts
/// only while a newer version is offered. Made once with the vehicle-manager home.
class TenantMineController : public SettingsListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
public:
    explicit TenantMineController(QObject *parent = nullptr)
        : SettingsListController(parent)
    {
        setVersionTapNeedsFlag(true);
    }

    /// "意见反馈": opens the questionnaire address of the settings with the URL launcher.
    Q_INVOKABLE void launchUrl();
    /// "行程记录".
    Q_INVOKABLE void goTravelRecord();
    /// "车辆通知".
    Q_INVOKABLE void goNotifyConfigList();
};

} // namespace app
