#include "links/native/links_plugin.h"

#include "links/links_channel.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/event_channel.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

#include <memory>
#include <optional>

Q_LOGGING_CATEGORY(LinksNativeLog, "plugins.links")

namespace {

/// A link longer than this is not a link; its connection is dropped.
constexpr qsizetype kMaxLinkBytes = 8 * 1024;
/// Links kept while the app is not listening yet; older ones are dropped beyond this.
constexpr qsizetype kMaxPendingLinks = 16;

/// The platform side of the link stream: collects links from every source and hands them to
/// the app's listener, keeping them while there is none.
class LinksHub : public toolkit::StreamHandler, public toolkit::ApplicationDelegateCallbacks
{
public:
    std::optional<toolkit::MethodResult> onListen(const QVariant &, const toolkit::EventSink &sink) override
    {
        m_sink = sink;
        const QStringList pending = std::exchange(m_pending, {});
        for (const QString &link : pending)
            m_sink->success(link);
        return std::nullopt;
    }

    void onCancel(const QVariant &) override { m_sink.reset(); }

    bool didFinishLaunching(const QVariantMap &options) override
    {
        const QString link = options.value(QStringLiteral("url")).toString();
        const QString name = LinksPlugin::serverName();
        if (!link.isEmpty() && LinksPlugin::handOver(name, link)) {
            qCInfo(LinksNativeLog) << "link handed to the running instance";
            m_handedOver = true;
            return true;
        }
        startServer(name);
        if (!link.isEmpty())
            deliver(link);
        return true;
    }

    bool launchHandedOver() const override { return m_handedOver; }

    bool openUrl(const QString &url) override { return deliver(url); }

    bool deliver(const QString &text)
    {
        const QString link = text.trimmed();
        const QUrl url(link, QUrl::StrictMode);
        if (link.isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
            qCWarning(LinksNativeLog) << "ignored a text that is not a link";
            return false;
        }
        if (m_sink && m_sink->isActive()) {
            m_sink->success(link);
        } else {
            m_pending.append(link);
            if (m_pending.size() > kMaxPendingLinks)
                m_pending.removeFirst();
        }
        return true;
    }

private:
    void startServer(const QString &name)
    {
        if (m_server)
            return;
        auto server = std::make_unique<QLocalServer>();
        // Only this user's processes may hand links over.
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server->listen(name)) {
            if (server->serverError() != QAbstractSocket::AddressInUseError) {
                qCWarning(LinksNativeLog) << "links server not started:" << server->errorString();
                return;
            }
            QLocalSocket probe;
            probe.connectToServer(name);
            if (probe.waitForConnected(int(LinksPlugin::kHandOverTimeout.count()))) {
                // Another instance runs (this start carried no link): it keeps the server.
                qCInfo(LinksNativeLog) << "another instance holds the links server";
                return;
            }
            QLocalServer::removeServer(name); // left behind by an instance that ended abruptly
            if (!server->listen(name)) {
                qCWarning(LinksNativeLog) << "links server not started:" << server->errorString();
                return;
            }
        }
        QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] { accept(); });
        // The hub lives as long as the process, so its server is never destroyed: closing it
        // when the app quits removes its socket file.
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, server.get(), [s = server.get()] { s->close(); });
        m_server = std::move(server);
    }

    void accept()
    {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { read(socket, false); });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket] {
                read(socket, true);
                m_buffers.remove(socket);
                socket->deleteLater();
            });
            read(socket, false); // data may have arrived with the connection
        }
    }

    /// Takes every complete line from the socket as a link; at the end of the connection an
    /// unterminated last line counts too.
    void read(QLocalSocket *socket, bool atEnd)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        qsizetype newline = 0;
        while ((newline = buffer.indexOf('\n')) >= 0) {
            deliver(QString::fromUtf8(buffer.left(newline)));
            buffer.remove(0, newline + 1);
        }
        if (atEnd && !buffer.isEmpty()) {
            deliver(QString::fromUtf8(buffer));
            buffer.clear();
        }
        if (buffer.size() > kMaxLinkBytes) {
            qCWarning(LinksNativeLog) << "dropped a connection that sent an overlong link";
            buffer.clear();
            socket->abort();
        }
    }

    std::optional<toolkit::EventSink> m_sink;
    QStringList m_pending;
    std::unique_ptr<QLocalServer> m_server;
    QHash<QLocalSocket *, QByteArray> m_buffers;
    bool m_handedOver = false;
};

} // namespace

QString LinksPlugin::serverName()
{
    const QString configured = qEnvironmentVariable(plugins::links::kServerEnv);
    if (!configured.isEmpty())
        return configured;
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QStringLiteral("user");
    const QString name = QString::fromLatin1(plugins::links::kServerPrefix) + user;
    // The user's runtime folder when the session has one; a bare name is made in the temporary
    // folder. (Asking for the runtime location without one would make a folder in /tmp.)
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return QDir(runtime).filePath(name);
    }
    return name;
}

bool LinksPlugin::handOver(const QString &name, const QString &link)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(int(kHandOverTimeout.count())))
        return false;
    socket.write(link.toUtf8() + '\n');
    const bool written = socket.waitForBytesWritten(int(kHandOverTimeout.count())) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(int(kHandOverTimeout.count()));
    return written;
}

void LinksPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    if (!registrar)
        return;
    auto hub = std::make_shared<LinksHub>();
    toolkit::EventChannel(QString::fromLatin1(plugins::links::kChannel), registrar->messenger()).setStreamHandler(hub);
    registrar->addApplicationDelegate(hub);
}
