/*
 * Runs the video side of the camera page: it joins an RTC room, maps the members that join to the
 * vehicle's cameras and polls the speed. Room events change the join order and the camera names,
 * and rebuild() derives the tile list from these. The view reports each created video view through
 * onViewCreated(), which binds it to the member. start() works once and dispose() ends everything
 * for good, so an object cannot be reused for a second room.
 */
#include "modules/camera_play/controllers/remote_video_player_state.h"

#include "modules/camera_play/controllers/camera_play_controller.h"
#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "rtc_video/client/rtc_video.h"
#include "services/user_service.h"
#include "utils/http_util.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(CameraPlayLog, "app.camera_play")

namespace app {

namespace {
// Looked for as substrings in the extra info of room event 302.
const QString kPingGetAttribute = QStringLiteral("ping getattribute");
const QString kPingSendMessage = QStringLiteral("ping sendmessage");
const QString kPingSetAttribute = QStringLiteral("ping setattribute");
} // namespace

// Only sets up the poll timer; start() sets it running.
RemoteVideoPlayerPageState::RemoteVideoPlayerPageState(QObject *parent)
    : QObject(parent)
{
    m_poll.setInterval(kPollInterval);
    connect(&m_poll, &QTimer::timeout, this, &RemoteVideoPlayerPageState::getVehicleInfo);
}

// Covers a view that goes away without calling dispose(); after an earlier call this does nothing.
RemoteVideoPlayerPageState::~RemoteVideoPlayerPageState()
{
    dispose();
}

QString RemoteVideoPlayerPageState::speedTextOf(double speed)
{
    return QStringLiteral(" ") + QString::number(speed, 'f', 1) + QStringLiteral(" km/h");
}

void RemoteVideoPlayerPageState::startWith(CameraPlayController *controller)
{
    if (!controller)
        return;
    // Stored before start() joins the room, so that a closing event finds the controller whose
    // page it has to close.
    m_controller = controller;
    start(controller->rtcInfo());
}

void RemoteVideoPlayerPageState::start(const RtcInfoRs &rtcInfo)
{
    if (m_started || m_disposed)
        return;
    m_started = true;
    m_room = rtcInfo;
    // Both lists take one entry per camera, with an empty string for a missing value, so the same
    // index means the same camera in either list.
    for (const CameraItem &camera : m_room.cameraList.value_or(QList<CameraItem>())) {
        m_cameraTypes.append(camera.type.value_or(QString()));
        m_cameraNames.append(camera.name.value_or(QString()));
    }
    // Gives every camera an empty tile at once, even if the room is not joined afterwards.
    rebuild();
    initRtcCloud();
    // The speed is polled with or without a room, and the first request goes out one interval
    // after this.
    m_poll.start();
}

void RemoteVideoPlayerPageState::initRtcCloud()
{
    // A missing token is passed on as empty text, but without an app id or a room name no RTC
    // instance is created, and m_hasInstance stays false so that dispose() leaves the RTC plugin
    // alone.
    if (!m_room.appId || !m_room.roomName) {
        qCInfo(CameraPlayLog) << "no room for vehicle" << m_room.vehicleId << ": not joined";
        return;
    }
    plugins::RtcVideo::create(*m_room.appId, m_room.token.value_or(QString()));
    m_hasInstance = true;
    plugins::RtcVideo::setParameters({});
    // Registered before the login, so that events raised by joining already reach this object.
    plugins::RtcVideo::registerRoomListener(this,
                                            [this](const plugins::RtcRoomEvent &event) { onRtcRoomListener(event); });
    UserModel user;
    if (const auto users = pagekit::Container::instance().find<UserService>())
        user = users->currentUser();
    plugins::RtcVideo::loginRoom(*m_room.roomName, QString::number(user.id.value_or(0)),
                                 QStringLiteral("app_") + user.name.value_or(QString()), false);
}

void RemoteVideoPlayerPageState::dispose()
{
    if (m_disposed)
        return;
    // Set before the logout, so room events that the teardown itself sets off are ignored by
    // onRtcRoomListener().
    m_disposed = true;
    if (m_hasInstance) {
        plugins::RtcVideo::logoutRoom();
        plugins::RtcVideo::unregisterRoomListener();
        plugins::RtcVideo::destroy();
    }
    m_hasInstance = false;
    m_joined.clear();
    m_joinOrder.clear();
    m_poll.stop();
}

void RemoteVideoPlayerPageState::getVehicleInfo()
{
    if (m_disposed)
        return;
    // If request 5 is answered before request 4, m_applied becomes 5 and the late reply 4 is
    // dropped because 4 <= 5.
    const quint64 sequence = ++m_sent;
    HttpUtil::create()->get(kSpeedPath, {{QStringLiteral("vehicleId"), m_room.vehicleId}}, this,
                            [this, sequence](const HttpUtil::Reply &reply) {
                                // Polls overlap: an older reply than the one shown, or any reply
                                // after disposal, is dropped.
                                if (m_disposed || sequence <= m_applied || !HttpUtil::succeeded(reply))
                                    return;
                                // Only a successful reply moves this on, so a failed newer poll
                                // does not shut out an older one that still succeeds.
                                m_applied = sequence;
                                // A reply without a numeric "speed" reads as 0.
                                const double speed = reply->value(QStringLiteral("speed")).toDouble();
                                if (speed != m_speed) {
                                    m_speed = speed;
                                    Q_EMIT speedChanged();
                                }
                            });
}

void RemoteVideoPlayerPageState::toggleCameraStatus(int index)
{
    if (index < 0 || index >= m_cameraTypes.size())
        return;
    // The reply changes nothing here; a tile gets its video only when the camera joins the room
    // and event 300 arrives.
    HttpUtil::create()->post(
        kOpenCameraPath,
        QVariantMap{{QStringLiteral("vehicleId"), m_room.vehicleId}, {QStringLiteral("type"), m_cameraTypes.at(index)}},
        this, [](const HttpUtil::Reply &) {}, {.useLoading = true});
}

void RemoteVideoPlayerPageState::onRtcRoomListener(const plugins::RtcRoomEvent &event)
{
    if (m_disposed)
        return;
    qCDebug(CameraPlayLog) << "room event" << event.kind << event.number << event.params;
    if (event.kind != QLatin1String("roomEventUpdate"))
        return;
    const QString data = event.params.value(QStringLiteral("data")).toString();
    switch (event.number) {
    // The signal goes out with or without a controller; the QPointer is null once the controller
    // has been destroyed, and then only the signal remains.
    case 103:
        Q_EMIT leaveRequested();
        // This page, not whatever was opened over it meanwhile.
        if (m_controller)
            m_controller->closeOwnRoute();
        break;
    case 300:
        memberJoined(data, event.params.value(QStringLiteral("extra_info")));
        break;
    case 301:
        // The user's entry in m_cameraNameByUser can stay, because rebuild() starts from
        // m_joinOrder and no longer meets this user.
        m_joined.remove(data);
        m_joinOrder.removeAll(data);
        rebuild();
        break;
    case 302: {
        // The checks are independent, so one event carrying several of the texts triggers several
        // calls.
        const QString extra = event.params.value(QStringLiteral("extra_info")).toString();
        if (extra.contains(kPingGetAttribute))
            plugins::RtcVideo::getUserAttribute(data);
        if (extra.contains(kPingSendMessage))
            plugins::RtcVideo::sendMessageToUser(data);
        if (extra.contains(kPingSetAttribute))
            plugins::RtcVideo::setUserAttribute();
        break;
    }
    default:
        break;
    }
}

void RemoteVideoPlayerPageState::memberJoined(const QString &user, const QVariant &extraInfo)
{
    // Only members that are exactly one of the vehicle's cameras get a tile.
    if (!extraInfo.isValid() || extraInfo.isNull() || !m_cameraTypes.contains(extraInfo.toString()))
        return;
    const QString extra = extraInfo.toString();
    for (const CameraItem &camera : m_room.cameraList.value_or(QList<CameraItem>())) {
        const QString type = camera.type.value_or(QString());
        if (!extra.startsWith(type))
            continue;
        // One user is mirrored at a time; a later flipped camera takes the place of the earlier
        // one.
        if (camera.flip.value_or(false))
            m_mirroredUser = user;
        m_cameraNameByUser.insert(user, camera.name.value_or(QString()));
    }
    // -1 means joined but without a view. A repeated join resets the view id yet keeps the user's
    // place in the join order.
    m_joined.insert(user, -1);
    if (!m_joinOrder.contains(user))
        m_joinOrder.append(user);
    rebuild();
}

void RemoteVideoPlayerPageState::onViewCreated(const QString &userId, int viewId)
{
    if (m_disposed || userId.isEmpty())
        return;
    const qint64 user = userId.toLongLong();
    plugins::RtcVideo::setRemoteVideoView(viewId, user);
    plugins::RtcVideo::refreshRemoteVideoView(viewId, user);
    // The default 0 keeps users who have not joined out of the map, and a view id already recorded
    // is not overwritten.
    if (m_joined.value(userId, 0) == -1)
        m_joined.insert(userId, viewId);
}

void RemoteVideoPlayerPageState::rebuild()
{
    QStringList users = m_joinOrder;
    // Orders the members by their camera's position in the vehicle's list, whatever order they
    // joined in; the stable sort keeps join order where the positions are equal.
    std::stable_sort(users.begin(), users.end(), [this](const QString &a, const QString &b) {
        return m_cameraNames.indexOf(m_cameraNameByUser.value(a)) < m_cameraNames.indexOf(m_cameraNameByUser.value(b));
    });
    QVariantList tiles;
    // There are as many tiles as cameras, and value(i) gives an empty user past the last member.
    // With three cameras of which only the third has joined, its user fills tile 0 and tiles 1 and
    // 2 stay empty.
    for (int i = 0; i < m_cameraNames.size(); ++i) {
        const QString user = users.value(i);
        tiles.append(QVariantMap{{QStringLiteral("userId"), user},
                                 {QStringLiteral("cameraName"), m_cameraNameByUser.value(user)},
                                 {QStringLiteral("mirrored"), !user.isEmpty() && user == m_mirroredUser}});
    }
    // Comparing first spares the view a refresh when an event changes nothing visible.
    if (tiles != m_tiles) {
        m_tiles = tiles;
        Q_EMIT tilesChanged();
    }
}

} // namespace app
