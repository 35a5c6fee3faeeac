#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

struct mosquitto;
struct mosquitto_message;
class QHostInfo;
class QSocketNotifier;

namespace mqtt {

Q_DECLARE_LOGGING_CATEGORY(MqttLog)

/// One received publication: its topic and payload bytes.
struct MqttMessage
{
    QString topic;
    QByteArray payload;
};

/// The last-will publication the broker makes when the client vanishes without disconnecting.
struct MqttWill
{
    QString topic;
    QByteArray payload;
    int qos = 0;
    bool retain = false;
};

/// How the client connects; read at the start of every connection attempt.
struct MqttClientSettings
{
    QString host;
    quint16 port = 1883;
    QString clientId;
    std::chrono::seconds keepAlive{20};
    bool cleanStart = true;
    std::optional<MqttWill> will;
    /// The library's own log lines, under the "mqtt" category at debug level.
    bool logging = false;
};

/// An MQTT 3.1.1 client over plain TCP on libmosquitto, driven from the Qt event loop of the
/// thread that owns it: the socket sits under two QSocketNotifiers (read always, write only while
/// the library has bytes queued) and a 1 s timer runs the library's keep-alive work. Host names
/// are resolved asynchronously and the TCP connect is non-blocking, so no call ever waits on the
/// network, except disconnectFromBroker(), which spends at most kDisconnectFlushBound getting the
/// queued bytes and the DISCONNECT out.
///
/// Library callbacks only record what happened; signals are emitted after the library call has
/// returned, so a slot may publish, disconnect or even delete the client.
class MqttClient : public QObject
{
    Q_OBJECT
public:
    enum class State { Disconnected, Connecting, Connected };
    Q_ENUM(State)

    enum class Error {
        None,
        /// Not connected: a publish or subscribe refused, or the broker closed the connection
        /// or refused the CONNECT.
        NotConnected,
        /// The host could not be resolved or reached, or the socket failed.
        SocketError,
        /// The attempt was ended by disconnectFromBroker().
        Aborted,
        /// A topic, payload or QoS the library refuses.
        InvalidArgument,
    };
    Q_ENUM(Error)

    /// Pause before each automatic reconnection attempt.
    static constexpr std::chrono::milliseconds kReconnectDelay{1000};
    /// How long one attempt may take from the TCP connect to the CONNACK.
    static constexpr std::chrono::milliseconds kConnectTimeout{5000};
    /// Period of the library's keep-alive and retry work.
    static constexpr std::chrono::milliseconds kMiscInterval{1000};
    /// Longest time disconnectFromBroker() spends writing what is queued before DISCONNECT.
    static constexpr std::chrono::milliseconds kDisconnectFlushBound{100};

    explicit MqttClient(QObject *parent = nullptr);
    /// Closes the socket without DISCONNECT (the broker then publishes the will) and emits nothing.
    ~MqttClient() override;
    MqttClient(const MqttClient &) = delete;
    MqttClient &operator=(const MqttClient &) = delete;

    void setSettings(const MqttClientSettings &settings) { m_settings = settings; }
    [[nodiscard]] const MqttClientSettings &settings() const { return m_settings; }

    /// With automatic reconnection on, a connection that drops without being asked to is
    /// re-established kReconnectDelay later (and again while attempts fail), its subscriptions
    /// renewed; disconnected() is not emitted for such a drop. Switching it off cancels a pending
    /// or running automatic attempt at once.
    void setAutoReconnect(bool on);
    [[nodiscard]] bool autoReconnect() const { return m_autoReconnect; }

    /// Starts one connection attempt; it ends with connectFinished(). Ignored while connecting or
    /// connected.
    void connectToBroker();
    /// Writes what is queued (bounded by kDisconnectFlushBound), sends DISCONNECT and closes the
    /// socket; an attempt under way ends with Error::Aborted. Always emits disconnected(true)
    /// exactly once, also when there was no connection.
    void disconnectFromBroker();

    [[nodiscard]] State connectionState() const { return m_state; }

    /// Error::NotConnected while not connected.
    Error subscribe(const QString &topic, int qos);
    /// Queues the publication and writes it to the socket at once. Error::NotConnected while not
    /// connected: nothing is kept for later.
    Error publish(const QString &topic, const QByteArray &payload, int qos, bool retain = false);

Q_SIGNALS:
    /// setAutoReconnect() changed the flag.
    void autoReconnectChanged(bool on);
    /// Every successful connection, automatic ones included.
    void connected();
    /// A disconnection asked for by disconnectFromBroker() (solicited), or a drop while automatic
    /// reconnection is off.
    void disconnected(bool solicited);
    /// The end of an attempt started by connectToBroker(); Error::None when connected.
    void connectFinished(mqtt::MqttClient::Error error, const QString &detail);
    /// The broker granted a subscription.
    void subscribed(const QString &topic);
    /// The publications read in one burst from the socket, in arrival order.
    void messagesReceived(const QList<mqtt::MqttMessage> &messages);

private:
    struct Events
    {
        std::optional<int> connack;
        std::optional<int> disconnect;
        int disconnectErrno = 0;
        QList<MqttMessage> messages;
        QList<int> subacks;
    };

    static void onConnectCallback(mosquitto *, void *self, int rc);
    static void onDisconnectCallback(mosquitto *, void *self, int rc);
    static void onMessageCallback(mosquitto *, void *self, const mosquitto_message *message);
    static void onSubscribeCallback(mosquitto *, void *self, int mid, int count, const int *granted);
    static void onLogCallback(mosquitto *, void *self, int level, const char *text);

    void startAttempt(bool requested);
    void beginAttempt();
    void onHostResolved(const QHostInfo &info);
    void connectSocket(const QString &address);
    void failAttempt(Error error, const QString &detail);
    void onDropped();
    void onReadable();
    void onWritable();
    void onMiscTimer();
    /// After every library call: follows the socket, then handles what the callbacks recorded.
    void afterLibraryCall(int rc);
    void syncSocket();
    void closeSession();
    void resubscribe();

    MqttClientSettings m_settings;
    mosquitto *m_mosq = nullptr;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    QTimer m_miscTimer;
    QTimer m_reconnectTimer;
    QTimer m_startTimer;
    QTimer m_connectTimer;
    State m_state = State::Disconnected;
    bool m_autoReconnect = false;
    /// The attempt under way was started by connectToBroker() (not by automatic reconnection).
    bool m_attemptRequested = false;
    int m_hostLookupId = -1;
    Events m_events;
    QHash<int, QString> m_pendingSubscriptions;
    /// Topics and QoS subscribed in this session, renewed after an automatic reconnection; cleared
    /// by every disconnection that is reported.
    QList<std::pair<QString, int>> m_subscriptions;
};

} // namespace mqtt

Q_DECLARE_METATYPE(mqtt::MqttMessage)
