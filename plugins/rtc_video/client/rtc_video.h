#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace plugins {

/// One event of the RTC room: its kind ("roomEventUpdate", "peerConnectStateUpdate", ...), its
/// number (for room event updates) and its parameters ("data", "extra_info", ...).
struct RtcRoomEvent
{
    QString kind;
    int number = 0;
    QVariantMap params;
};

/// The settings the app gives the RTC engine before joining a room.
struct RtcParameters
{
    bool autoPublish = false;
    bool autoSubscribe = true;
    int bitrateMode = 1;
    int connectTimeoutMs = 5000;
    bool bluetoothAudio = true;
};

/// The RTC video engine of the process (at most one instance), its room and its remote video
/// views. Calls go to the plugin in order; their results are not awaited unless a callback is
/// given.
class RtcVideo
{
public:
    using Listener = std::function<void(const RtcRoomEvent &event)>;
    using Done = std::function<void(bool ok)>;

    /// The platform view type of a remote video view (creation parameter "cameraName").
    static QString viewType();

    static void create(const QString &appId, const QString &token, QObject *context = nullptr, Done done = {});
    static void setParameters(const RtcParameters &parameters);
    /// Room events go to `listener` until unregisterRoomListener() or until `context` is gone.
    static void registerRoomListener(QObject *context, Listener listener);
    static void unregisterRoomListener();
    static void loginRoom(const QString &roomId, const QString &userId, const QString &displayName, bool compulsive,
                          QObject *context = nullptr, Done done = {});
    static void logoutRoom();
    /// Shows `userId`'s video in the view `viewId`.
    static void setRemoteVideoView(int viewId, qint64 userId);
    static void refreshRemoteVideoView(int viewId, qint64 userId);
    static void getUserAttribute(const QString &userId);
    static void sendMessageToUser(const QString &userId);
    static void setUserAttribute();
    static void destroy();
};

} // namespace plugins
