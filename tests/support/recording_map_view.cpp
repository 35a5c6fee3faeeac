/*
 * Plays the native side of the map view for tests. A factory registered for the view type returns
 * an empty item and tells the active recorder, which puts its handler on that view's channel.
 * Calls from the app then land in a log and are answered with success, while the send functions
 * use the same channel to pass events to the app. A recorder must exist before the page places its
 * map, or that view gets no handler.
 */
#include "support/recording_map_view.h"

#include "map_view/map_view_channel.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "toolkit/platform_views.h"

#include <QPointer>
#include <QQuickItem>

namespace testing_support {

namespace {
// Turns null when the recorder it points to is destroyed. An older recorder that is still alive
// does not become active again.
QPointer<RecordingMapView> g_active;

// The position is nested under "target": lat 52.5, lng 13.4, zoom 12 gives {target: {lat: 52.5,
// lng: 13.4}, zoom: 12, bearing: 0, tilt: 0} when bearing and tilt are 0.
QVariantMap camera(double lat, double lng, double zoom, double bearing, double tilt)
{
    return {{QStringLiteral("target"), QVariantMap{{QStringLiteral("lat"), lat}, {QStringLiteral("lng"), lng}}},
            {QStringLiteral("zoom"), zoom},
            {QStringLiteral("bearing"), bearing},
            {QStringLiteral("tilt"), tilt}};
}
} // namespace

RecordingMapView::RecordingMapView()
{
    g_active = this;
    auto &registry = toolkit::PlatformViewRegistry::instance();
    const QString type = QString::fromLatin1(plugins::map_view::kViewType);
    // The factory stays registered after this recorder is gone, so it captures nothing and looks
    // up g_active on each call; later recorders reuse it.
    if (!registry.hasViewType(type)) {
        registry.registerViewFactory(type, [](int viewId, const QVariant &, const QString &channelName) {
            if (g_active)
                g_active->viewPlaced(viewId, channelName);
            return new QQuickItem;
        });
    }
}

RecordingMapView::~RecordingMapView()
{
    auto &messenger = toolkit::Binding::ensureInitialized().platformMessenger();
    for (const QString &channel : std::as_const(m_channels))
        toolkit::MethodChannel(channel, messenger).setMethodCallHandler({});
}

void RecordingMapView::viewPlaced(int viewId, const QString &channelName)
{
    m_views.append(viewId);
    m_channels.insert(viewId, channelName);
    // The handler may run after the recorder is destroyed, so it holds a guarded pointer; the call
    // is then still answered, just not recorded.
    QPointer<RecordingMapView> self(this);
    toolkit::MethodChannel(channelName, toolkit::Binding::ensureInitialized().platformMessenger())
        .setMethodCallHandler(
            [self, viewId](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                if (self)
                    self->record(viewId, call.method, call.arguments);
                result.success();
            });
}

void RecordingMapView::record(int viewId, const QString &method, const QVariant &arguments)
{
    // Arguments that are not a map are logged as an empty map.
    m_calls.append({viewId, method, arguments.toMap()});
}

QList<RecordingMapView::Call> RecordingMapView::calls(const QString &method) const
{
    if (method.isEmpty())
        return m_calls;
    QList<Call> out;
    for (const Call &c : m_calls)
        if (c.method == method)
            out.append(c);
    return out;
}

void RecordingMapView::send(int viewId, const char *method, const QVariantMap &arguments)
{
    const auto it = m_channels.constFind(viewId);
    // An id this recorder has not placed is dropped silently, so a test with a wrong id sees only
    // that the event has no effect.
    if (it == m_channels.cend())
        return;
    toolkit::MethodChannel(*it, toolkit::Binding::ensureInitialized().platformMessenger())
        .invokeMethod(QString::fromLatin1(method), arguments);
}

void RecordingMapView::sendCreated(int viewId)
{
    send(viewId, plugins::map_view::kCreated, {});
}

void RecordingMapView::sendCameraMoving(int viewId, double lat, double lng, double zoom, double bearing, double tilt)
{
    send(viewId, plugins::map_view::kCameraMoving, camera(lat, lng, zoom, bearing, tilt));
}

void RecordingMapView::sendCameraMoveEnded(int viewId, double lat, double lng, double zoom, double bearing, double tilt)
{
    send(viewId, plugins::map_view::kCameraMoveEnded, camera(lat, lng, zoom, bearing, tilt));
}

void RecordingMapView::sendMarkerTap(int viewId, const QString &markerId)
{
    send(viewId, plugins::map_view::kMarkerTapped, {{QStringLiteral("id"), markerId}});
}

void RecordingMapView::sendLocation(int viewId, double lat, double lng, double accuracy, double heading)
{
    send(viewId, plugins::map_view::kLocation,
         {{QStringLiteral("lat"), lat},
          {QStringLiteral("lng"), lng},
          {QStringLiteral("accuracy"), accuracy},
          {QStringLiteral("heading"), heading}});
}

} // namespace testing_support
