/*
 * Carries one view's calls and events over a named method channel and translates their arguments.
 * Incoming calls go to the handler given to listen(), and outgoing events pass through send(),
 * which drops them once the channel is closed or the messenger is gone. The functions in the
 * channel namespace turn loosely typed maps into checked camera values and back, rejecting
 * coordinates that are not finite before they can reach the camera.
 */
#include "map_view/native/map_view_channel.h"

#include "map_view/native/map_view_log.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/method_channel.h"

#include <cmath>
#include <utility>

namespace plugins::map_view {

MapViewChannel::MapViewChannel(QString name, toolkit::BinaryMessenger *messenger)
    : m_name(std::move(name))
    , m_messenger(messenger)
{
}

void MapViewChannel::listen(Handler handler)
{
    if (!m_messenger)
        return;
    toolkit::MethodChannel(m_name, *m_messenger)
        .setMethodCallHandler(
            [handler = std::move(handler)](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                handler(call.method, call.arguments);
                // Success is sent after the handler returns, whatever it did, so the app does not
                // learn of unknown or ignored calls.
                result.success();
            });
}

void MapViewChannel::detach()
{
    // close() has already removed the handler, so a closed channel leaves the name alone.
    if (m_messenger && !m_closed)
        toolkit::MethodChannel(m_name, *m_messenger).setMethodCallHandler({});
}

void MapViewChannel::close()
{
    if (m_messenger)
        toolkit::MethodChannel(m_name, *m_messenger).setMethodCallHandler({});
    // Nothing resets this flag, and it is set even without a messenger.
    m_closed = true;
}

void MapViewChannel::send(const char *method, const QVariant &arguments) const
{
    if (m_closed || !m_messenger)
        return;
    toolkit::MethodChannel(m_name, *m_messenger).invokeMethod(QString::fromLatin1(method), arguments);
}

namespace channel {

double number(const QVariantMap &map, const char *key, double fallback)
{
    const QVariant v = map.value(QLatin1String(key));
    // The fallback covers only missing or null values; one that cannot be converted yields 0.
    return v.isValid() && !v.isNull() ? v.toDouble() : fallback;
}

std::optional<GeoPoint> geoPoint(const QVariant &value)
{
    // A value that is not a map converts to an empty one and fails the key check.
    const QVariantMap m = value.toMap();
    if (!m.contains(QStringLiteral("lat")) || !m.contains(QStringLiteral("lng")))
        return std::nullopt;
    const GeoPoint p{m.value(QStringLiteral("lat")).toDouble(), m.value(QStringLiteral("lng")).toDouble()};
    if (!geo::isFinite(p))
        return std::nullopt;
    return geo::normalized(p);
}

QVariantMap cameraToMap(const CameraState &s)
{
    return {{QStringLiteral("target"),
             QVariantMap{{QStringLiteral("lat"), s.target.lat}, {QStringLiteral("lng"), s.target.lng}}},
            {QStringLiteral("zoom"), s.zoom},
            {QStringLiteral("bearing"), s.bearing},
            {QStringLiteral("tilt"), s.tilt}};
}

// `target` comes in as the current camera and is overwritten only by the keys present, so {zoom:
// 12} keeps position, bearing and tilt. As it is a copy, a rejected move changes nothing, even if
// earlier fields were valid.
std::optional<CameraState> cameraMove(const QVariantMap &move, CameraState target)
{
    if (move.contains(QStringLiteral("target"))) {
        const auto point = geoPoint(move.value(QStringLiteral("target")));
        if (!point) {
            qCWarning(MapViewLog) << "camera move ignored: target is not finite";
            return std::nullopt;
        }
        target.target = *point;
    }
    // The pointers refer to the local copy; each field is also its own fallback.
    for (auto [key, field] :
         {std::pair{"zoom", &target.zoom}, std::pair{"bearing", &target.bearing}, std::pair{"tilt", &target.tilt}}) {
        const double value = number(move, key, *field);
        if (!std::isfinite(value)) {
            qCWarning(MapViewLog) << "camera move ignored:" << key << "is not finite";
            return std::nullopt;
        }
        *field = value;
    }
    return target;
}

} // namespace channel

} // namespace plugins::map_view
