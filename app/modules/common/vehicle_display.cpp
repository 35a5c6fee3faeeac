/*
 * Formats a vehicle's name and battery level for display with stateless helpers.
 */
#include "modules/common/vehicle_display.h"

#include <QLocale>

#include <cmath>

namespace app {

QString VehicleDisplay::shortName(const OptText &name)
{
    if (!name)
        return {};
    // Without a dash lastIndexOf() gives -1, so mid(0) returns the whole name; a name that ends in
    // a dash gives an empty text.
    return name->mid(name->lastIndexOf(QLatin1Char('-')) + 1);
}

QString VehicleDisplay::batteryText(double battery)
{
    QString text = QString::number(battery, 'f', QLocale::FloatingPointShortest);
    // 85 prints as "85" and gains ".0", 85.5 stays as it is; infinity and NaN get no decimal.
    if (!text.contains(QLatin1Char('.')) && std::isfinite(battery))
        text += QStringLiteral(".0");
    return text + QLatin1Char('%');
}

QString VehicleDisplay::batteryImage(double battery)
{
    return batteryImageOf(qint64(std::floor(battery)));
}

QString VehicleDisplay::batteryImageOf(qint64 battery)
{
    // Flooring a double division sends -5 to -1 and so to the full picture; integer division would
    // give 0, the low one.
    const auto index = qint64(std::floor(double(battery) / 30.0));
    if (index == 0)
        return QStringLiteral("qrc:/assets/images/battery_low.png");
    if (index == 1)
        return QStringLiteral("qrc:/assets/images/battery_middle.png");
    return QStringLiteral("qrc:/assets/images/battery_full.png");
}

} // namespace app
