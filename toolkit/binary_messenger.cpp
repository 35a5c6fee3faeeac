/*
 * Carries byte messages between two objects that point at each other, each keeping its own table
 * of channel handlers. A send queues one event that delivers to the peer, and the reply closure
 * passed along queues a second event back to the sender. Neither a handler nor a reply callback
 * therefore runs inside the call that caused it. Queued steps hold the sides through QPointer, so
 * when one is destroyed the exchange ends quietly.
 */
#include "binary_messenger.h"

#include "logging.h"

#include <QPointer>

#include <memory>

namespace toolkit {

std::pair<BinaryMessenger *, BinaryMessenger *> BinaryMessenger::createPair(QObject *parent)
{
    auto *app = new BinaryMessenger(parent);
    auto *platform = new BinaryMessenger(parent);
    app->m_peer = platform;
    platform->m_peer = app;
    return {app, platform};
}

void BinaryMessenger::send(const QString &channel, const QByteArray &message, QObject *context, Reply onReply)
{
    QPointer<BinaryMessenger> self(this);
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    // The reply goes back to this side on a later turn of the event loop, once.
    auto answered = std::make_shared<bool>(false);
    // Every copy of this closure shares one `answered` flag through the shared_ptr, so the first
    // answer wins whichever copy is called.
    Reply reply = [self, guard, hasContext, onReply, answered, channel](const QByteArray &bytes) {
        if (*answered) {
            qCWarning(ChannelLog) << "second reply on channel" << channel << "ignored";
            return;
        }
        *answered = true;
        if (!self || !onReply)
            return;
        QMetaObject::invokeMethod(
            self,
            [guard, hasContext, onReply, bytes] {
                // hasContext separates a context destroyed since the send from one that was never
                // given, since the guard is null in both cases.
                if (hasContext && !guard)
                    return;
                onReply(bytes);
            },
            Qt::QueuedConnection);
    };
    QPointer<BinaryMessenger> target(m_peer);
    QMetaObject::invokeMethod(
        m_peer,
        [target, channel, message, reply] {
            if (target)
                target->deliver(channel, message, reply);
        },
        Qt::QueuedConnection);
}

void BinaryMessenger::setMessageHandler(const QString &channel, Handler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

void BinaryMessenger::deliver(const QString &channel, const QByteArray &message, const Reply &reply)
{
    const auto it = m_handlers.constFind(channel);
    if (it == m_handlers.cend()) {
        qCDebug(ChannelLog) << "no handler on channel" << channel;
        reply({});
        return;
    }
    const Handler handler = it.value(); // a copy: the handler may replace itself while running
    handler(message, reply);
}

} // namespace toolkit
