/*
 * Turns method calls and their results into bytes and back on top of a BinaryMessenger. An
 * outgoing call is encoded and sent with a reply function that decodes the answer; an incoming one
 * is decoded and handed to the handler with a MethodResultSender, which encodes the answer. The
 * channel stores only a pointer to the messenger, which must outlive it.
 */
#include "method_channel.h"

#include "binary_messenger.h"
#include "logging.h"

namespace toolkit {

MethodResultSender::MethodResultSender(std::function<void(const QByteArray &)> reply)
    : m_reply(std::move(reply))
{
}

void MethodResultSender::success(const QVariant &value) const
{
    send(MethodResult::success(value));
}

void MethodResultSender::error(const QString &code, const QString &message, const QVariant &details) const
{
    send(MethodResult::error(code, message, details));
}

void MethodResultSender::notImplemented() const
{
    send(MethodResult::notImplemented());
}

void MethodResultSender::send(const MethodResult &result) const
{
    // Without a reply function the result is dropped before it is encoded.
    if (m_reply)
        m_reply(MethodCodec::encodeResult(result));
}

MethodChannel::MethodChannel(QString name, BinaryMessenger &messenger)
    : m_name(std::move(name))
    , m_messenger(&messenger)
{
}

void MethodChannel::invokeMethod(const QString &method, const QVariant &arguments, QObject *context,
                                 ResultCallback onResult) const
{
    BinaryMessenger::Reply reply;
    // With no callback the reply stays empty, so no answer is decoded.
    if (onResult)
        reply = [onResult](const QByteArray &bytes) { onResult(MethodCodec::decodeResult(bytes)); };
    m_messenger->send(m_name, MethodCodec::encodeCall({method, arguments}), context, reply);
}

void MethodChannel::setMethodCallHandler(CallHandler handler) const
{
    if (!handler) {
        m_messenger->setMessageHandler(m_name, {});
        return;
    }
    // The lambda captures copies of the handler and name, not this, so it stays valid after the
    // MethodChannel is destroyed.
    const QString name = m_name;
    m_messenger->setMessageHandler(
        m_name, [handler, name](const QByteArray &message, const BinaryMessenger::Reply &reply) {
            const auto call = MethodCodec::decodeCall(message);
            // Undecodable bytes never reach the handler, but the caller still gets an error
            // answer.
            if (!call) {
                qCWarning(ChannelLog) << "malformed method call on" << name;
                MethodResultSender(reply).error(QStringLiteral("bad-call"), QStringLiteral("malformed method call"));
                return;
            }
            handler(*call, MethodResultSender(reply));
        });
}

} // namespace toolkit
