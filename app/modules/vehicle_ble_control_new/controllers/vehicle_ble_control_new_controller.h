#pragma once

#include "modules/common/ble_control_page_controller.h"

namespace app {

/// The portrait Bluetooth control page (joystick and speed steps); its orientation is not set
/// when it opens. Closing it drops the link and logs "close_ble_page".
class VehicleBleControlNewController : public BleControlPageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
public:
    explicit VehicleBleControlNewController(QObject *parent = nullptr)
        : BleControlPageController(BleRemoteControlPanelState::Variant::Portrait, parent)
    {
    }

protected:
    void onClose() override;
};

} // namespace app
