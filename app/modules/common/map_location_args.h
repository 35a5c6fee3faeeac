#pragma once

#include "data/models/order_models.h"
#include "map_view/client/map_types.h"

#include <QJsonObject>
#include <QVariant>

#include <optional>

namespace app {

/// A location handed to a map page as an argument: a Location, or a map with "lat" and "lng".
/// None when absent or when either number is missing.
inline std::optional<plugins::map_view::LatLng> latLngArgument(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    Location location;
    if (value.metaType() == QMetaType::fromType<Location>())
        location = value.value<Location>();
    else if (value.canConvert<QVariantMap>())
        location = Location::fromJson(QJsonObject::fromVariantMap(value.toMap()));
    else
        return std::nullopt;
    if (!location.lat || !location.lng)
        return std::nullopt;
    return plugins::map_view::LatLng(*location.lat, *location.lng);
}

} // namespace app
