#pragma once

#include "modules/vehicle/controllers/vehicle_controller.h"
#include "pagekit/view.h"

#include <cmath>

namespace app {

/// The station's vehicle list: the shop's title bar, the working and resting tabs with their
/// counts, and a pull-to-refresh list of vehicle rows under the load-state container.
class VehicleView : public pagekit::PageView<VehicleController>
{
    Q_OBJECT
public:
    VehicleView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/vehicle/views/VehicleView.qml"))) {}

    /// The battery picture of a whole-number battery n: floor(n / 30) 0 low, 1 middle, any
    /// other (a negative value too) full.
    [[nodiscard]] static QString getBatteryVAssetImage(qint64 battery)
    {
        const auto index = qint64(std::floor(double(battery) / 30.0));
        if (index == 0)
            return QStringLiteral("qrc:/assets/images/battery_low.png");
        if (index == 1)
            return QStringLiteral("qrc:/assets/images/battery_middle.png");
        return QStringLiteral("qrc:/assets/images/battery_full.png");
    }
};

} // namespace app
