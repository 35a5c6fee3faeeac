/*
 * Answers the app's push calls on this machine and passes push events to it, either injected over
 * the method channel or received from a WebSocket service. One PushStandIn holds the state for
 * both channels: handle serves the method calls, onListen and onCancel set and clear the sink, and
 * deliver sends events through it. A setup call opens the socket when a service URL is given, and
 * requests for the id then wait until the service answers or the connection fails. answerWaiting
 * releases them with the id known at that time.
 */
#include "push/native/push_plugin.h"

#include "common/native_plugin.h"
#include "push/push_channel.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/event_channel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUrl>
#include <QWebSocket>

#include <memory>
#include <optional>
#include <utility>

Q_LOGGING_CATEGORY(PushNativeLog, "plugins.push")

namespace {

/// State of the stand-in push service: its registration id, the recorded calls, the app's
/// listener on the event channel and, where one is named, the link to a push service (the
/// station simulator's) that assigns the id and delivers notifications.
class PushStandIn : public toolkit::StreamHandler
{
public:
    explicit PushStandIn(QUrl serviceUrl)
        : m_serviceUrl(std::move(serviceUrl))
    {
    }
    // The socket's handlers use this object, and destroying the socket can still emit its closing
    // signals. Cutting the connections first keeps the handlers from running on members already
    // destroyed.
    ~PushStandIn() override
    {
        if (m_socket)
            QObject::disconnect(m_socket.get(), nullptr, nullptr, nullptr);
    }

    std::optional<toolkit::MethodResult> onListen(const QVariant &, const toolkit::EventSink &sink) override
    {
        m_sink = sink;
        return std::nullopt;
    }

    // Without a sink, deliver returns false and the event is dropped, not queued for a later
    // listener.
    void onCancel(const QVariant &) override { m_sink.reset(); }

    void handle(const toolkit::MethodCall &call, const toolkit::MethodResultSender &result)
    {
        const QVariantMap arguments = call.arguments.toMap();
        if (call.method == QLatin1String("setup")) {
            // The configured id counts until a service assigns another. Both ids must be set
            // before openService, which answers requests still waiting from an earlier setup: with
            // id A then and B now, they get B.
            m_configuredId = arguments.value(QStringLiteral("registrationId")).toString();
            m_registrationId = m_configuredId;
            // The app key is a deployment value: record only that one was given.
            QVariantMap recorded = arguments;
            recorded.remove(QStringLiteral("registrationId"));
            recorded.insert(QStringLiteral("appKey"), !arguments.value(QStringLiteral("appKey")).toString().isEmpty());
            m_calls.record(call.method, recorded);
            // The success below does not wait for the registration; a getRegistrationID that
            // follows is the call that waits.
            openService();
            result.success();
        } else if (call.method == QLatin1String("applyPushAuthority") || call.method == QLatin1String("setBadge")) {
            m_calls.record(call.method, arguments);
            result.success();
        } else if (call.method == QLatin1String("getRegistrationID")) {
            // While the service has not answered the registration, the id is not known yet.
            if (m_registering)
                m_waitingForId.append(result);
            else
                result.success(m_registrationId);
        } else if (call.method == QLatin1String("inject")) {
            result.success(deliver(arguments.value(QStringLiteral("event")).toString(),
                                   arguments.value(QStringLiteral("message")).toMap()));
        } else if (call.method == QLatin1String("recordedCalls")) {
            result.success(m_calls.calls());
        } else {
            result.notImplemented();
        }
    }

private:
    bool deliver(const QString &event, const QVariantMap &message)
    {
        const bool known = event == QLatin1String(plugins::push::kEventReceiveNotification)
                           || event == QLatin1String(plugins::push::kEventOpenNotification)
                           || event == QLatin1String(plugins::push::kEventReceiveMessage);
        if (!known || !m_sink || !m_sink->isActive()) {
            qCDebug(PushNativeLog) << "push event" << event << "not delivered";
            return false;
        }
        m_sink->success(QVariantMap{{QStringLiteral("event"), event}, {QStringLiteral("message"), message}});
        return true;
    }

    /// Registers with the push service anew (a second setup starts a new registration).
    void openService()
    {
        closeService();
        // Without a URL m_registering stays false, and getRegistrationID answers at once with the
        // configured id.
        if (!m_serviceUrl.isValid() || m_serviceUrl.isEmpty())
            return;
        m_registering = true;
        m_socket = std::make_unique<QWebSocket>();
        QWebSocket *socket = m_socket.get();
        QObject::connect(socket, &QWebSocket::connected, socket, [this, socket] {
            const QJsonObject request{{QStringLiteral("op"), QStringLiteral("register")},
                                      {QStringLiteral("registrationId"), m_configuredId}};
            socket->sendTextMessage(QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
        });
        QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                         [this](const QString &text) { onServiceMessage(text); });
        QObject::connect(socket, &QWebSocket::disconnected, socket, [this] { onServiceClosed(); });
        QObject::connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), socket,
                         [this](QAbstractSocket::SocketError) { onServiceClosed(); });
        socket->open(m_serviceUrl);
    }

    void closeService()
    {
        // m_registering is set only together with a new socket, so without a socket no request can
        // be waiting.
        if (!m_socket)
            return;
        // The socket reports its own closing while it goes; nothing is left to tell then.
        QObject::disconnect(m_socket.get(), nullptr, nullptr, nullptr);
        m_socket->close();
        m_socket.reset();
        answerWaiting();
    }

    void onServiceMessage(const QString &text)
    {
        // Text that is not a JSON object turns into an empty map, so op is empty and the message
        // is ignored.
        const QVariantMap message = QJsonDocument::fromJson(text.toUtf8()).object().toVariantMap();
        const QString op = message.value(QStringLiteral("op")).toString();
        if (op == QLatin1String("registered")) {
            m_registrationId = message.value(QStringLiteral("registrationId")).toString();
            qCInfo(PushNativeLog) << "registered with the push service as" << m_registrationId;
            answerWaiting();
        } else if (op == QLatin1String("deliver")) {
            const QString event = message.value(QStringLiteral("event")).toString();
            if (!deliver(event, message.value(QStringLiteral("message")).toMap()))
                qCInfo(PushNativeLog) << "a push" << event << "arrived while the app is not listening";
        }
    }

    // Handles both the error and the disconnected signal. One failure may raise both, so the
    // connections are cut at the first and the second finds none. The socket object stays until
    // the next setup or the destructor, since this runs inside one of its own signals.
    void onServiceClosed()
    {
        if (m_registering)
            qCWarning(PushNativeLog).noquote()
                << "push service not reachable at" << m_serviceUrl.toString() << "- no notifications will arrive";
        else if (m_socket)
            qCInfo(PushNativeLog) << "push service connection ended";
        if (m_socket)
            QObject::disconnect(m_socket.get(), nullptr, nullptr, nullptr);
        // If the service never answered, the waiting requests get the configured id. After a
        // registration the list is already empty, and the service's id stays in use.
        answerWaiting();
    }

    /// Ends the registration: every waiting request for the id gets the id known now.
    void answerWaiting()
    {
        // Flag and list are reset before the answers go out, so a getRegistrationID made from
        // inside an answer is served directly and does not change the list being walked.
        m_registering = false;
        const QList<toolkit::MethodResultSender> waiting = std::exchange(m_waitingForId, {});
        for (const toolkit::MethodResultSender &result : waiting)
            result.success(m_registrationId);
    }

    QUrl m_serviceUrl;
    QString m_configuredId;
    QString m_registrationId;
    bool m_registering = false;
    // Filled only while m_registering is true, and emptied by answerWaiting.
    QList<toolkit::MethodResultSender> m_waitingForId;
    std::unique_ptr<QWebSocket> m_socket;
    plugins::CallRecorder m_calls;
    std::optional<toolkit::EventSink> m_sink;
};

} // namespace

void PushPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    if (!registrar)
        return;
    auto standIn = std::make_shared<PushStandIn>(QUrl(qEnvironmentVariable(plugins::push::kServiceUrlVariable)));
    std::weak_ptr<PushStandIn> weak = standIn;
    plugins::setNativeHandler(registrar, QString::fromLatin1(plugins::push::kChannel),
                              [weak](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                                  if (const auto service = weak.lock())
                                      service->handle(call, result);
                                  else
                                      result.notImplemented();
                              });
    toolkit::EventChannel(QString::fromLatin1(plugins::push::kEventChannel), registrar->messenger())
        .setStreamHandler(standIn);
    registrar->keep(standIn);
}
