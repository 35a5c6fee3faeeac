/*
 * Simulates the RTC engine behind the plugin's command channel. Commands enter through handle(),
 * which changes local state, opens or closes a WebSocket to the room service, or forwards a JSON
 * message to it. Messages from the service come back through onRoomMessage(), which updates the
 * member set, lets the views start or stop playing and then passes the event to the app if it
 * listens. The member set links both sides: views play only for users found in it, and it is
 * emptied when the room closes or the connection ends.
 */
#include "rtc_video/native/rtc_room_engine.h"

#include "rtc_video/native/rtc_video_view_item.h"
#include "rtc_video/rtc_video_channel.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/method_channel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QWebSocket>

Q_LOGGING_CATEGORY(RtcEngineLog, "plugins.rtc_video")

namespace plugins::rtc_video {

namespace {
// Set by the constructor, so the engine made last is the current one; the QPointer turns null by
// itself when that engine is destroyed.
QPointer<RtcRoomEngine> g_current;

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}
} // namespace

RtcRoomEngine::RtcRoomEngine(toolkit::BinaryMessenger *messenger, QUrl roomUrl, QObject *parent)
    : QObject(parent)
    , m_messenger(messenger)
    , m_roomUrl(std::move(roomUrl))
{
    g_current = this;
    if (!m_messenger)
        return;
    // The handler is stored outside this object, so it checks a weak pointer and answers "gone"
    // rather than touching a destroyed engine.
    QPointer<RtcRoomEngine> self(this);
    toolkit::MethodChannel(text(kChannel), *m_messenger)
        .setMethodCallHandler([self](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
            if (!self) {
                result.error(QStringLiteral("gone"), QStringLiteral("the RTC engine is gone"));
                return;
            }
            QString error;
            const QVariant value = self->handle(call.method, call.arguments.toMap(), &error);
            // handle() reports through `error`: empty means success, the exact text
            // "notImplemented" picks the channel's own reply for unknown methods, and other text
            // is sent under the code "rtc".
            if (error == QLatin1String("notImplemented"))
                result.notImplemented();
            else if (!error.isEmpty())
                result.error(QStringLiteral("rtc"), error);
            else
                result.success(value);
        });
}

RtcRoomEngine::~RtcRoomEngine()
{
    // Closing first lets a connected room service still get the logout and returns the bound views
    // to "no signal".
    closeRoom();
    if (m_messenger)
        toolkit::MethodChannel(text(kChannel), *m_messenger).setMethodCallHandler({});
}

RtcRoomEngine *RtcRoomEngine::current()
{
    return g_current;
}

void RtcRoomEngine::addView(int viewId, RtcVideoViewItem *view)
{
    m_views.insert(viewId, view);
    // Drops the entry with the view. The engine is the connection's context, so the lambda can't
    // run once the engine itself is gone.
    connect(view, &QObject::destroyed, this, [this, viewId] { m_views.remove(viewId); });
}

RtcVideoViewItem *RtcRoomEngine::view(int viewId) const
{
    return m_views.value(viewId).data();
}

QVariant RtcRoomEngine::handle(const QString &method, const QVariantMap &arguments, QString *error)
{
    // Recording comes before the checks, so a call refused for want of an instance still shows in
    // the log.
    m_calls.append(method);
    QVariantMap recorded = arguments;
    // Keeps the token out of lastArguments(); only this copy is stripped, and create below still
    // reads it from `arguments`.
    recorded.remove(QStringLiteral("token"));
    m_lastArguments.insert(method, recorded);

    if (method == QLatin1String(kCreate)) {
        // One instance per process: a second create takes the new app id and token.
        m_hasInstance = true;
        m_appId = arguments.value(QStringLiteral("appId")).toString();
        m_token = arguments.value(QStringLiteral("token")).toString();
        qCInfo(RtcEngineLog) << "instance ready for app" << m_appId;
        return true;
    }
    if (method == QLatin1String(kDestroy)) {
        // Needs no instance, so destroying twice succeeds. App id, parameters and registered views
        // stay; the token, the room and the listening flag don't.
        closeRoom();
        m_hasInstance = false;
        m_listening = false;
        m_token.clear();
        return true;
    }
    // Unregistering and logging out only undo things, so they succeed without an instance and
    // teardown may run in either order.
    if (!m_hasInstance && method != QLatin1String(kUnregisterListener) && method != QLatin1String(kLogoutRoom)) {
        *error = QStringLiteral("no RTC instance");
        return {};
    }
    if (method == QLatin1String(kSetParameters)) {
        // Merges into the earlier settings: keys given now win, keys left out keep their old
        // value.
        m_parameters.insert(arguments);
        return true;
    }
    if (method == QLatin1String(kRegisterListener)) {
        m_listening = true;
        return true;
    }
    if (method == QLatin1String(kUnregisterListener)) {
        m_listening = false;
        return true;
    }
    if (method == QLatin1String(kLoginRoom)) {
        // The reply is true before the socket has connected. A login the service refuses later
        // shows up only as a warning in onRoomMessage().
        openRoom(arguments);
        return true;
    }
    if (method == QLatin1String(kLogoutRoom)) {
        closeRoom();
        return true;
    }
    if (method == QLatin1String(kSetRemoteVideoView) || method == QLatin1String(kRefreshRemoteVideoView)) {
        const int viewId = arguments.value(QStringLiteral("viewId")).toInt();
        RtcVideoViewItem *item = view(viewId);
        if (!item) {
            *error = QStringLiteral("no video view %1").arg(viewId);
            return {};
        }
        // Members are stored as text, so the integer id is converted to match: 42 is looked up as
        // "42".
        const QString user = QString::number(arguments.value(QStringLiteral("userId")).toLongLong());
        item->bind(user);
        // The user may have joined before the view was bound; without this the view would wait for
        // the next member change to start playing.
        item->setPresent(m_members.contains(user));
        if (method == QLatin1String(kRefreshRemoteVideoView))
            item->update();
        return true;
    }
    if (method == QLatin1String(kGetUserAttribute)) {
        // True means only that the request was handled: with no socket, sendToRoom() drops it.
        // Whatever the service answers can reach the app only as a room event.
        sendToRoom(
            {{QStringLiteral("op"), method}, {QStringLiteral("userId"), arguments.value(QStringLiteral("userId"))}});
        return true;
    }
    if (method == QLatin1String(kSendMessageToUser)) {
        sendToRoom({{QStringLiteral("op"), method},
                    {QStringLiteral("userId"), arguments.value(QStringLiteral("userId"))},
                    {QStringLiteral("message"), kSampleMessage}});
        return true;
    }
    if (method == QLatin1String(kSetUserAttribute)) {
        sendToRoom({{QStringLiteral("op"), method}, {QStringLiteral("attribute"), kSampleAttribute}});
        return true;
    }
    // Takes the name recorded above off the log again, so unknown methods don't appear as calls.
    m_calls.removeLast();
    *error = QStringLiteral("notImplemented");
    return {};
}

void RtcRoomEngine::openRoom(const QVariantMap &arguments)
{
    // Logging in again leaves the old room first, so at most one socket is in use and no members
    // carry over.
    closeRoom();
    m_inRoom = true;
    // Kept because the login message can be sent only once the socket has connected.
    m_login = arguments;
    if (!m_roomUrl.isValid() || m_roomUrl.isEmpty()) {
        qCInfo(RtcEngineLog) << "no room service set: room" << arguments.value(QStringLiteral("roomId")).toString()
                             << "stays empty";
        return;
    }
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // The lambdas compare this pointer with m_socket, so a signal from a replaced socket can't
    // touch the new room's state.
    QWebSocket *socket = m_socket;
    connect(socket, &QWebSocket::connected, this, [this, socket] {
        if (socket != m_socket)
            return;
        QVariantMap login = m_login;
        login.insert(QStringLiteral("op"), QStringLiteral("login"));
        login.insert(QStringLiteral("appId"), m_appId);
        login.insert(QStringLiteral("token"), m_token);
        // The login goes out ahead of the queued messages, so the service knows who is speaking
        // when it reads them.
        socket->sendTextMessage(
            QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(login)).toJson(QJsonDocument::Compact)));
        for (const QString &message : std::as_const(m_pendingToRoom))
            socket->sendTextMessage(message);
        m_pendingToRoom.clear();
    });
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &message) {
        if (socket == m_socket)
            onRoomMessage(message);
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        if (socket != m_socket)
            return;
        qCInfo(RtcEngineLog) << "room service connection ended";
        m_members.clear();
        updateViews();
    });
    socket->open(m_roomUrl);
}

void RtcRoomEngine::closeRoom()
{
    m_inRoom = false;
    m_members.clear();
    // Messages still waiting for the old room must not be sent into the next one.
    m_pendingToRoom.clear();
    if (m_socket) {
        QWebSocket *socket = m_socket;
        m_socket = nullptr;
        // Disconnected before close(), so ending the connection on purpose doesn't run the handler
        // for a lost one.
        socket->disconnect(this);
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->sendTextMessage(QStringLiteral(R"({"op":"logout"})"));
        socket->close();
        // Deferred, since this may run while the socket is still delivering a signal.
        socket->deleteLater();
    }
    updateViews();
}

void RtcRoomEngine::sendToRoom(const QVariantMap &message)
{
    const QString text = QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(message)).toJson(QJsonDocument::Compact));
    // In a room without a service there is nobody to tell, so the message is dropped; while the
    // socket is still connecting it is queued instead.
    if (!m_socket)
        return;
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->sendTextMessage(text);
    else
        m_pendingToRoom.append(text);
}

void RtcRoomEngine::onRoomMessage(const QString &message)
{
    // Text that is not a JSON object gives an empty object, whose missing "op" makes it end in the
    // return below.
    const QJsonObject json = QJsonDocument::fromJson(message.toUtf8()).object();
    if (json.value(QStringLiteral("op")).toString() != QLatin1String("event")) {
        if (json.value(QStringLiteral("op")).toString() == QLatin1String("login")
            && !json.value(QStringLiteral("ok")).toBool())
            qCWarning(RtcEngineLog) << "room login refused:" << json.value(QStringLiteral("msg")).toString();
        return;
    }
    const QString kind = json.value(QStringLiteral("kind")).toString();
    const int number = json.value(QStringLiteral("number")).toInt();
    const QVariantMap params = json.value(QStringLiteral("params")).toObject().toVariantMap();
    if (kind == QLatin1String(kKindRoomEvent)) {
        // Number 300 with data "42" adds "42" and a view bound to it starts playing; 301 takes it
        // out again, and 103 empties the set. Other numbers leave the members alone.
        const QString user = params.value(QStringLiteral("data")).toString();
        if (number == 300)
            m_members.insert(user);
        else if (number == 301)
            m_members.remove(user);
        else if (number == 103)
            m_members.clear();
        updateViews();
    }
    // Comes after the member update, so members() already reflects the event when the app hears of
    // it.
    deliver(kind, number, params);
}

void RtcRoomEngine::deliver(const QString &kind, int number, const QVariantMap &params)
{
    // Events are discarded while the app isn't listening; the member set and the views have been
    // updated regardless.
    if (!m_listening || !m_hasInstance || !m_messenger)
        return;
    toolkit::MethodChannel(text(kEventsChannel), *m_messenger)
        .invokeMethod(text(kRoomEvent), QVariantMap{{QStringLiteral("kind"), kind},
                                                    {QStringLiteral("number"), number},
                                                    {QStringLiteral("params"), params}});
}

void RtcRoomEngine::updateViews()
{
    for (const QPointer<RtcVideoViewItem> &item : std::as_const(m_views)) {
        // Unbound views are passed over; they start from the set's current content when handle()
        // binds them.
        if (item && !item->boundUser().isEmpty())
            item->setPresent(m_members.contains(item->boundUser()));
    }
}

} // namespace plugins::rtc_video
