#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

class QWebSocket;

namespace toolkit {
class BinaryMessenger;
}

namespace plugins::rtc_video {

class RtcVideoViewItem;

/// Our stand-in for the RTC service's engine: at most one instance per process, a room joined
/// through the room service at kRoomUrlVariable (or a room nobody else joins), remote video
/// views that play a generated test pattern for the members bound to them.
///
/// Every call the app makes is recorded by name (callLog()); the token is kept for the room
/// login only and never written to a log or to the call record.
class RtcRoomEngine : public QObject
{
    Q_OBJECT
public:
    /// Answers the plugin's channel on `messenger` (the platform's side).
    RtcRoomEngine(toolkit::BinaryMessenger *messenger, QUrl roomUrl, QObject *parent = nullptr);
    ~RtcRoomEngine() override;

    /// The engine of this process, once one was made.
    [[nodiscard]] static RtcRoomEngine *current();

    /// The room service joined by the next room login (an empty URL: none).
    void setRoomUrl(const QUrl &url) { m_roomUrl = url; }
    /// A view placed by the app; it follows the room's members until it is gone.
    void addView(int viewId, RtcVideoViewItem *view);

    [[nodiscard]] bool hasInstance() const { return m_hasInstance; }
    [[nodiscard]] bool isListening() const { return m_listening; }
    [[nodiscard]] bool isInRoom() const { return m_inRoom; }
    /// The user ids in the room other than us.
    [[nodiscard]] QSet<QString> members() const { return m_members; }
    /// The app's calls, oldest first, by method name.
    [[nodiscard]] QStringList callLog() const { return m_calls; }
    void clearCallLog() { m_calls.clear(); }
    /// The arguments of the last call of `method` (the token left out).
    [[nodiscard]] QVariantMap lastArguments(const QString &method) const { return m_lastArguments.value(method); }

    /// The fixed payloads sent for the vehicle's "ping" messages.
    static inline const QString kSampleMessage = QStringLiteral("pong from station app");
    static inline const QString kSampleAttribute = QStringLiteral(R"({"viewer":"station-app","state":"watching"})");

private:
    QVariant handle(const QString &method, const QVariantMap &arguments, QString *error);
    void openRoom(const QVariantMap &arguments);
    void closeRoom();
    void sendToRoom(const QVariantMap &message);
    void onRoomMessage(const QString &text);
    void deliver(const QString &kind, int number, const QVariantMap &params);
    RtcVideoViewItem *view(int viewId) const;
    void updateViews();

    QPointer<toolkit::BinaryMessenger> m_messenger;
    QUrl m_roomUrl;
    bool m_hasInstance = false;
    bool m_listening = false;
    bool m_inRoom = false;
    QString m_appId;
    QString m_token;
    QVariantMap m_parameters;
    QVariantMap m_login;
    QWebSocket *m_socket = nullptr;
    QStringList m_pendingToRoom;
    QSet<QString> m_members;
    QHash<int, QPointer<RtcVideoViewItem>> m_views;
    QStringList m_calls;
    QHash<QString, QVariantMap> m_lastArguments;
};

} // namespace plugins::rtc_video
