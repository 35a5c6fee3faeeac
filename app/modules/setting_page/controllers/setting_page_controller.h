#pragma once

#include "modules/common/settings_list_controller.h"

#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the station master's settings page "设置": the shared settings rows; its
/// version row opens any offer the update check stored, also one of the running version.
class SettingPageController : public SettingsListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
public:
    explicit SettingPageController(QObject *parent = nullptr)
        : SettingsListController(parent)
    {
        setVersionTapNeedsFlag(false);
    }
};

} // namespace app
