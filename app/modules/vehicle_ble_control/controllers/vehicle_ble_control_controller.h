#pragma once

#include "modules/common/ble_control_page_controller.h"

namespace app {

/// The landscape Bluetooth control page: landscape-right while open; "旋转中" until the screen has
/// turned; the system back leaves through exitControl.
class VehicleBleControlController : public BleControlPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
public:
    explicit VehicleBleControlController(QObject *parent = nullptr)
        : BleControlPageController(BleRemoteControlPanelState::Variant::Landscape, parent)
    {
    }

    /// After the system back has popped the page: only the orientation and the link remain.
    Q_INVOKABLE void onWillPop() { exitControl(); }

protected:
    void onReady() override;
};

} // namespace app
