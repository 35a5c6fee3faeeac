#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace testing_support {

/// A stand-in for the map view's native half, for page tests: it places a plain item for every
/// map view, records every message the app sends on each view's channel and lets the test send the
/// view's events (created, camera moving and ended, marker taps, own position). One recorder is
/// active at a time (the newest); views placed while none is active are not answered.
class RecordingMapView : public QObject
{
    Q_OBJECT
public:
    struct Call
    {
        int viewId = 0;
        QString method;
        QVariantMap arguments;
    };

    RecordingMapView();
    ~RecordingMapView() override;

    /// Every call in the order it arrived; with a method name, only those calls.
    [[nodiscard]] QList<Call> calls(const QString &method = {}) const;
    void clear() { m_calls.clear(); }
    /// Views placed since this recorder was made, oldest first.
    [[nodiscard]] QList<int> viewIds() const { return m_views; }
    [[nodiscard]] int lastViewId() const { return m_views.isEmpty() ? 0 : m_views.last(); }

    void sendCreated(int viewId);
    void sendCameraMoving(int viewId, double lat, double lng, double zoom, double bearing = 0, double tilt = 0);
    void sendCameraMoveEnded(int viewId, double lat, double lng, double zoom, double bearing = 0, double tilt = 0);
    void sendMarkerTap(int viewId, const QString &markerId);
    void sendLocation(int viewId, double lat, double lng, double accuracy = 0, double heading = 0);

    /// Called by the installed view factory and channel handlers.
    void viewPlaced(int viewId, const QString &channelName);
    void record(int viewId, const QString &method, const QVariant &arguments);

private:
    void send(int viewId, const char *method, const QVariantMap &arguments);

    QList<Call> m_calls;
    QList<int> m_views;
    QHash<int, QString> m_channels;
};

} // namespace testing_support
