#pragma once

#include "map_view/native/map_geometry.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace toolkit {
class BinaryMessenger;
} // namespace toolkit

namespace plugins::map_view {

/// One view's end of its own method channel (map_view_channel.h): it hands the app's calls to a
/// handler and sends the view's events, until it is closed.
class MapViewChannel
{
public:
    using Handler = std::function<void(const QString &method, const QVariant &arguments)>;

    MapViewChannel(QString name, toolkit::BinaryMessenger *messenger);

    /// Starts handing the app's calls to `handler` (each call is answered with success).
    void listen(Handler handler);
    /// Stops listening and sending for good.
    void close();
    [[nodiscard]] bool isClosed() const { return m_closed; }
    /// Sends an event to the app; nothing once closed or without a messenger.
    void send(const char *method, const QVariant &arguments = {}) const;
    /// Stops listening without closing (the view went away before it was disposed).
    void detach();

private:
    QString m_name;
    QPointer<toolkit::BinaryMessenger> m_messenger;
    bool m_closed = false;
};

/// How the channel's arguments are read and written.
namespace channel {

/// The number under `key`, or `fallback` when the key is missing or null.
[[nodiscard]] double number(const QVariantMap &map, const char *key, double fallback);
/// A {lat, lng} map as a normalised point; none when a key is missing or a value not finite.
[[nodiscard]] std::optional<GeoPoint> geoPoint(const QVariant &value);
/// {target: {lat, lng}, zoom, bearing, tilt}.
[[nodiscard]] QVariantMap cameraToMap(const CameraState &state);
/// The camera a move {target, zoom, bearing, tilt} asks for from `current`; none (with a
/// warning) when a given value is not finite.
[[nodiscard]] std::optional<CameraState> cameraMove(const QVariantMap &move, CameraState current);

} // namespace channel

} // namespace plugins::map_view
