#pragma once

#include "toolkit_export.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

namespace toolkit {

/// One side of the platform channels. There are two sides, the app's and the platform's (the
/// native plugin halves); a message sent on one side is delivered to the handler of the same
/// channel name on the other side. Delivery is always asynchronous on the event loop, never
/// re-entrant; the handler is looked up when the message is delivered, so replacing a handler
/// while a message is in flight hands the message to the new handler. A channel without a handler
/// answers with an empty reply.
class TOOLKIT_EXPORT BinaryMessenger : public QObject
{
    Q_OBJECT
public:
    /// Answers a message; calling it more than once sends only the first answer.
    using Reply = std::function<void(const QByteArray &reply)>;
    using Handler = std::function<void(const QByteArray &message, const Reply &reply)>;

    /// Creates the two connected sides: first the app's, then the platform's.
    static std::pair<BinaryMessenger *, BinaryMessenger *> createPair(QObject *parent);

    /// Sends a message to the other side. The reply callback runs later on the event loop; it is
    /// dropped if `context` is given and has been destroyed by then.
    void send(const QString &channel, const QByteArray &message, QObject *context = nullptr, Reply onReply = {});
    /// Sets (or, with an empty handler, clears) this side's handler of a channel.
    void setMessageHandler(const QString &channel, Handler handler);
    /// This side's handler of a channel; empty when there is none.
    [[nodiscard]] Handler messageHandler(const QString &channel) const { return m_handlers.value(channel); }
    [[nodiscard]] BinaryMessenger *peer() const { return m_peer; }

private:
    explicit BinaryMessenger(QObject *parent)
        : QObject(parent)
    {
    }
    void deliver(const QString &channel, const QByteArray &message, const Reply &reply);

    BinaryMessenger *m_peer = nullptr;
    QHash<QString, Handler> m_handlers;
};

} // namespace toolkit
