#pragma once

#include "data/models/vehicle_models.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace plugins {
struct RtcRoomEvent;
}

namespace app {

class CameraPlayController;

/// The state of the camera page's video view: the RTC room it joins as a viewer, the room
/// members that are the vehicle's cameras, one tile per camera, and the vehicle's speed polled
/// every second while the view is shown.
class RemoteVideoPlayerPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// One map per camera of the vehicle, in list order: {userId (empty: no video), cameraName,
    /// mirrored}. Joined members fill the tiles from the top, by their camera's position.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY tilesChanged)
    /// " " + speed with one decimal + " km/h", shown on the first tile.
    Q_PROPERTY(QString speedText READ speedText NOTIFY speedChanged)
public:
    static constexpr auto kPollInterval = std::chrono::seconds(1);
    static inline const QString kSpeedPath = QStringLiteral("/veh_manager/get_vehicle_info_camera");
    static inline const QString kOpenCameraPath = QStringLiteral("/veh_manager/open_camera_rtc");

    explicit RemoteVideoPlayerPageState(QObject *parent = nullptr);
    ~RemoteVideoPlayerPageState() override;

    /// The speed badge text of `speed` km/h.
    [[nodiscard]] static QString speedTextOf(double speed);

    /// First shown: takes the room information, joins the room and starts the speed poll.
    void start(const RtcInfoRs &rtcInfo);
    /// start() with the page controller's room information; the room's closing then closes that
    /// controller's page.
    Q_INVOKABLE void startWith(app::CameraPlayController *controller);
    /// Leaves the room, releases the RTC instance and stops the poll; later replies and room
    /// events are dropped.
    Q_INVOKABLE void dispose();

    /// The video view of the tile showing `userId` was created with id `viewId`.
    Q_INVOKABLE void onViewCreated(const QString &userId, int viewId);
    /// The play button of the tile at `index`: asks the server to start that camera.
    Q_INVOKABLE void toggleCameraStatus(int index);

    void onRtcRoomListener(const plugins::RtcRoomEvent &event);

    [[nodiscard]] QVariantList tiles() const { return m_tiles; }
    [[nodiscard]] QString speedText() const { return speedTextOf(m_speed); }
    [[nodiscard]] double speed() const { return m_speed; }
    [[nodiscard]] bool isPolling() const { return m_poll.isActive(); }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }
    /// Member user id → its video view id (−1 until the view exists).
    [[nodiscard]] QHash<QString, int> joinedUsers() const { return m_joined; }
    [[nodiscard]] QString mirroredUser() const { return m_mirroredUser; }

Q_SIGNALS:
    void tilesChanged();
    void speedChanged();
    /// The room closed on us: the page is left.
    void leaveRequested();

private:
    void initRtcCloud();
    void getVehicleInfo();
    void memberJoined(const QString &user, const QVariant &extraInfo);
    void rebuild();

    RtcInfoRs m_room;
    QStringList m_cameraTypes;
    QStringList m_cameraNames;
    QHash<QString, int> m_joined;
    QStringList m_joinOrder;
    QHash<QString, QString> m_cameraNameByUser;
    QString m_mirroredUser;
    QVariantList m_tiles;
    double m_speed = 0;
    QTimer m_poll;
    // The page's controller, whose route the room's closing closes.
    QPointer<CameraPlayController> m_controller;
    bool m_started = false;
    bool m_hasInstance = false;
    bool m_disposed = false;
    quint64 m_sent = 0;
    quint64 m_applied = 0;
};

} // namespace app
