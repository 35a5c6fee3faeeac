/*
 * Drives a map view over a method channel, sending commands as maps and turning incoming calls
 * into signals. The options, markers and lines last set are kept, so that their setters can
 * compare against them and send nothing when nothing differs. This stored state changes as soon as
 * a setter runs, without waiting for a reply. After dispose(), commands are no longer sent and
 * incoming events are ignored.
 */
#include "map_view/client/map_view_controller.h"

#include "map_view/map_view_channel.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/method_channel.h"

#include <QLoggingCategory>

namespace plugins::map_view {

Q_LOGGING_CATEGORY(MapClientLog, "plugins.map_view.client")

MapViewController::MapViewController(const QString &channelName, toolkit::BinaryMessenger &messenger, QObject *parent)
    : QObject(parent)
    , m_channel(channelName)
    , m_messenger(&messenger)
{
    // The messenger delivers every event on the event loop; the guard drops events that arrive
    // after this controller is gone.
    QPointer<MapViewController> self(this);
    toolkit::MethodChannel(m_channel, messenger)
        .setMethodCallHandler([self](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
            // Replies before any slot or tap handler runs, and also when the controller is already
            // gone.
            result.success();
            if (self)
                self->onEvent(call.method, call.arguments);
        });
}

// Only detaches the handler; the dispose command to the platform is sent by dispose() alone.
MapViewController::~MapViewController()
{
    if (m_messenger && !m_disposed)
        toolkit::MethodChannel(m_channel, *m_messenger).setMethodCallHandler({});
}

// Every command passes through here, so this check is what silences moveCamera() and
// setRenderFps() after dispose(). The reply is not looked at.
void MapViewController::send(const char *method, const QVariant &arguments)
{
    if (m_disposed || !m_messenger)
        return;
    toolkit::MethodChannel(m_channel, *m_messenger).invokeMethod(QString::fromLatin1(method), arguments);
}

void MapViewController::onEvent(const QString &method, const QVariant &arguments)
{
    if (m_disposed)
        return;
    if (method == QLatin1String(kCreated)) {
        // Set before the signal, so that slots already find the flag true.
        m_created = true;
        Q_EMIT created();
    } else if (method == QLatin1String(kCameraMoving)) {
        Q_EMIT cameraMoved(CameraPosition::fromMap(arguments));
    } else if (method == QLatin1String(kCameraMoveEnded)) {
        Q_EMIT cameraMoveEnded(CameraPosition::fromMap(arguments));
    } else if (method == QLatin1String(kMarkerTapped)) {
        const QString id = arguments.toMap().value(QStringLiteral("id")).toString();
        const auto it = m_markers.constFind(id);
        // The handler is copied before the signal because a slot may call setMarkers(), which
        // replaces m_markers and leaves the iterator dangling. An unknown id gives an empty
        // handler, but the signal is still emitted.
        const std::function<void()> onTap = it == m_markers.cend() ? nullptr : it->onTap;
        Q_EMIT markerTapped(id);
        if (onTap)
            onTap();
    } else if (method == QLatin1String(kLocation)) {
        Q_EMIT locationChanged(MapLocation::fromMap(arguments));
    } else {
        qCWarning(MapClientLog) << "unknown map view event" << method;
    }
}

void MapViewController::moveCamera(const CameraPosition &position, bool animated)
{
    QVariantMap args = position.toMap();
    args.insert(QStringLiteral("animated"), animated);
    send(kMoveCamera, args);
}

void MapViewController::setRenderFps(int fps)
{
    send(kRenderFps, QVariantMap{{QStringLiteral("fps"), fps}});
}

void MapViewController::dispose()
{
    if (m_disposed)
        return;
    // Must come before m_disposed is set, since send() drops everything afterwards.
    send(kDispose, {});
    if (m_messenger)
        toolkit::MethodChannel(m_channel, *m_messenger).setMethodCallHandler({});
    m_disposed = true;
}

void MapViewController::setOptions(const MapOptions &options)
{
    if (m_disposed || m_options == options)
        return;
    m_options = options;
    // Any difference sends the whole set of options, not just the changed fields.
    send(kOptions, QVariantMap{{QStringLiteral("minZoom"), options.minZoom},
                               {QStringLiteral("maxZoom"), options.maxZoom},
                               {QStringLiteral("rotateGestures"), options.rotateGestures},
                               {QStringLiteral("tiltGestures"), options.tiltGestures},
                               {QStringLiteral("myLocationEnabled"), options.myLocationEnabled},
                               {QStringLiteral("myLocationIcon"), options.myLocationIcon.toVariant()}});
}

// The hash has no order of its own, so the list of ids restores the order in which the markers
// were given.
QList<MapMarker> MapViewController::markers() const
{
    QList<MapMarker> out;
    for (const QString &id : m_markerOrder)
        out.append(m_markers.value(id));
    return out;
}

// Compares the new set with the stored one by id and sends only the differences. With A and B
// shown, a call with a moved B and a new C adds C, changes B and removes A. A different order
// alone sends nothing.
void MapViewController::setMarkers(const QList<MapMarker> &markers)
{
    if (m_disposed)
        return;
    QVariantList add, change, remove;
    QHash<QString, MapMarker> next;
    QList<QString> order;
    for (const MapMarker &m : markers) {
        if (next.contains(m.id)) {
            qCWarning(MapClientLog) << "marker id given twice, the later one counts:" << m.id;
            // Takes out the earlier entry so that each id occurs once, at its last position: A, B,
            // A gives the order B, A.
            order.removeAll(m.id);
        }
        next.insert(m.id, m);
        order.append(m.id);
    }
    for (const QString &id : order) {
        const MapMarker &m = next[id];
        const auto old = m_markers.constFind(id);
        if (old == m_markers.cend())
            add.append(m.toMap());
        else if (!old->sameAs(m))
            change.append(m.toMap());
    }
    // Still walks the previous order, so this has to run before the members are replaced below.
    for (const QString &id : m_markerOrder)
        if (!next.contains(id))
            remove.append(id);
    m_markers = next; // tap handlers follow the newest set even when nothing drawn changed
    m_markerOrder = order;
    if (add.isEmpty() && change.isEmpty() && remove.isEmpty())
        return;
    send(kMarkers, QVariantMap{{QStringLiteral("add"), add},
                               {QStringLiteral("change"), change},
                               {QStringLiteral("remove"), remove}});
}

void MapViewController::setPolylines(const QMap<QString, MapPolyline> &polylines)
{
    if (m_disposed)
        return;
    QVariantList add, change, remove;
    for (auto it = polylines.cbegin(); it != polylines.cend(); ++it) {
        MapPolyline line = it.value();
        // The map's key overrides the id inside the line, on a copy because the argument is const.
        // Comparing and sending both use this id.
        line.id = it.key();
        const auto old = m_polylines.constFind(it.key());
        if (old == m_polylines.cend())
            add.append(line.toMap());
        else if (!(*old == line))
            change.append(line.toMap());
    }
    // Needs the previous lines, so it comes before m_polylines is overwritten.
    for (auto it = m_polylines.cbegin(); it != m_polylines.cend(); ++it)
        if (!polylines.contains(it.key()))
            remove.append(it.key());
    m_polylines = polylines;
    // The stored lines get their key as id too. Otherwise a line given with an empty id would
    // differ from its stored form on the next call and be sent as a change each time.
    for (auto it = m_polylines.begin(); it != m_polylines.end(); ++it)
        it->id = it.key();
    if (add.isEmpty() && change.isEmpty() && remove.isEmpty())
        return;
    send(kPolylines, QVariantMap{{QStringLiteral("add"), add},
                                 {QStringLiteral("change"), change},
                                 {QStringLiteral("remove"), remove}});
}

} // namespace plugins::map_view
