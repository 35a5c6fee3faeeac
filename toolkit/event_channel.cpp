/*
 * Runs an event stream over one channel name used in both directions. The app side installs a
 * message handler and then calls listen on the platform side, which gives its stream handler a
 * sink. Events travel back as encoded method results, and an empty message marks the end. A shared
 * flag for each listen decides whether a sink may still send, so cancelling or listening again
 * silences sinks that were handed out earlier.
 */
#include "event_channel.h"

#include "binary_messenger.h"
#include "logging.h"
#include "method_channel.h"

namespace toolkit {

namespace {
const QString kListen = QStringLiteral("listen");
const QString kCancel = QStringLiteral("cancel");
} // namespace

EventSink::EventSink(BinaryMessenger *messenger, QString channel, std::shared_ptr<bool> active)
    : m_messenger(messenger)
    , m_channel(std::move(channel))
    , m_active(std::move(active))
{
}

void EventSink::success(const QVariant &event) const
{
    if (isActive() && m_messenger)
        m_messenger->send(m_channel, MethodCodec::encodeResult(MethodResult::success(event)));
}

void EventSink::error(const QString &code, const QString &message, const QVariant &details) const
{
    if (isActive() && m_messenger)
        m_messenger->send(m_channel, MethodCodec::encodeResult(MethodResult::error(code, message, details)));
}

void EventSink::endOfStream() const
{
    // Zero bytes cannot be confused with an event, since even a null event is encoded as a
    // one-element list.
    if (isActive() && m_messenger)
        m_messenger->send(m_channel, QByteArray());
}

EventSubscription::EventSubscription(BinaryMessenger *messenger, QString channel)
    : m_messenger(messenger)
    , m_channel(std::move(channel))
{
}

EventSubscription::EventSubscription(EventSubscription &&other) noexcept
    : m_messenger(other.m_messenger)
    , m_channel(std::move(other.m_channel))
{
    // The moved-from object must let go of the messenger, or its destructor would cancel the
    // stream that now belongs to this one.
    other.m_messenger = nullptr;
}

EventSubscription &EventSubscription::operator=(EventSubscription &&other) noexcept
{
    if (this != &other) {
        cancel();
        m_messenger = other.m_messenger;
        m_channel = std::move(other.m_channel);
        other.m_messenger = nullptr;
    }
    return *this;
}

EventSubscription::~EventSubscription()
{
    cancel();
}

void EventSubscription::cancel()
{
    if (!m_messenger)
        return;
    // With the handler gone first, events already in flight find none at delivery and are dropped.
    // Clearing the messenger below makes a second cancel, or the destructor after it, do nothing.
    m_messenger->setMessageHandler(m_channel, {});
    MethodChannel(m_channel, *m_messenger).invokeMethod(kCancel);
    m_messenger = nullptr;
}

EventChannel::EventChannel(QString name, BinaryMessenger &messenger)
    : m_name(std::move(name))
    , m_messenger(&messenger)
{
}

EventSubscription EventChannel::listen(const QVariant &arguments, QObject *context, OnEvent onEvent, OnError onError,
                                       OnDone onDone) const
{
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    // The handler is in place before the listen call goes out, so events sent from within onListen
    // already find it.
    m_messenger->setMessageHandler(m_name, [guard, hasContext, onEvent, onError,
                                            onDone](const QByteArray &message, const BinaryMessenger::Reply &reply) {
        reply({});
        if (hasContext && !guard)
            return;
        // The empty message has to be caught before decodeResult, which would read it as "not
        // implemented" and pass it to onError. Bytes that do not decode do reach onError, with the
        // code "bad-reply".
        if (message.isEmpty()) {
            if (onDone)
                onDone();
            return;
        }
        const MethodResult result = MethodCodec::decodeResult(message);
        if (result.isSuccess()) {
            if (onEvent)
                onEvent(result.value);
        } else if (onError) {
            onError(result);
        }
    });
    const QString name = m_name;
    MethodChannel(m_name, *m_messenger)
        .invokeMethod(kListen, arguments, context, [guard, hasContext, onError, name](const MethodResult &r) {
            if (r.isSuccess() || (hasContext && !guard))
                return;
            qCWarning(ChannelLog) << "listening on" << name << "failed:" << r.errorCode;
            if (onError)
                onError(r);
        });
    // The subscription is returned whatever the platform answers; a refusal shows only through the
    // log and onError.
    return EventSubscription(m_messenger, m_name);
}

void EventChannel::setStreamHandler(std::shared_ptr<StreamHandler> handler) const
{
    if (!handler) {
        m_messenger->setMessageHandler(m_name, {});
        return;
    }
    BinaryMessenger *messenger = m_messenger;
    const QString name = m_name;
    // The outer pointer is a slot that all copies of the handler below share, and the inner one is
    // the flag of a single stream. Each listen puts a new flag in the slot, so a sink from an
    // earlier stream keeps its own false flag and cannot come alive again.
    auto active = std::make_shared<std::shared_ptr<bool>>();
    MethodChannel(m_name, *m_messenger)
        .setMethodCallHandler(
            [handler, messenger, name, active](const MethodCall &call, const MethodResultSender &result) {
                if (call.method == kListen) {
                    if (*active)
                        **active = false; // a new listener replaces the old stream
                    *active = std::make_shared<bool>(true);
                    // The flag is already true here, so the stream handler may send events before
                    // it returns. When a new listen replaces a running stream, onListen is called
                    // again without an onCancel in between.
                    const auto refusal = handler->onListen(call.arguments, EventSink(messenger, name, *active));
                    // No result and a success result both accept the listener; anything else
                    // switches off the sink, even if the handler kept a copy.
                    if (refusal && !refusal->isSuccess()) {
                        **active = false;
                        result.send(*refusal);
                        return;
                    }
                    result.success();
                } else if (call.method == kCancel) {
                    if (*active)
                        **active = false;
                    // The flag is cleared first, so events sent from within onCancel are dropped.
                    // The call is made even when no stream was active.
                    handler->onCancel(call.arguments);
                    result.success();
                } else {
                    result.notImplemented();
                }
            });
}

} // namespace toolkit
