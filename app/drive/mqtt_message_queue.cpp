/*
 * Sends commands through a queue that has no sending timer of its own: a publication goes out just
 * when addMessage() is called. Two clocks limit a message's wait, a timer that removes it and a
 * deadline checked before publishing. The queue owns its messages, and a timer finds its message
 * again by address.
 */
#include "drive/mqtt_message_queue.h"

#include "drive/remote_control_link.h"
#include "mqtt/mqtt_client.h"

#include <QTimer>

#include <algorithm>

namespace app {

MqttMessageQueue::MqttMessageQueue(mqtt::MqttClient *client, std::chrono::milliseconds messageTimeout, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_messageTimeout(messageTimeout)
{
}

MqttMessageQueue::~MqttMessageQueue() = default;

void MqttMessageQueue::addMessage(const QString &topic, const QByteArray &payload)
{
    auto message = std::make_unique<QueuedMessage>();
    message->topic = topic;
    message->qos = 0;
    message->payload = payload;

    // Makes room first: with 100 waiting, the oldest goes and the new one brings the count back to
    // 100. The dropped message's timer is destroyed with it.
    if (m_queue.size() > kMaxSize - 1) {
        qCInfo(RemoteControlLog).noquote() << "Queue full, discarding oldest message";
        m_queue.pop_front();
    }

    message->timer = std::make_unique<QTimer>();
    message->timer->setSingleShot(true);
    // The address stays the same when the owning pointer moves into the queue; removeMessage()
    // compares it and does not read through it.
    const QueuedMessage *identity = message.get();
    connect(message->timer.get(), &QTimer::timeout, this, [this, identity, topic] {
        qCInfo(RemoteControlLog).noquote() << "Message to " + topic + " timed out and will be discarded";
        removeMessage(identity);
    });
    message->timer->start(m_messageTimeout);
    message->expiry = QDeadlineTimer(m_messageTimeout, Qt::PreciseTimer);
    m_queue.push_back(std::move(message));

    _sendNextMessage();
}

void MqttMessageQueue::_sendNextMessage()
{
    if (m_queue.empty() || !m_client || m_client->connectionState() != mqtt::MqttClient::State::Connected)
        return;
    // Messages whose time-out has passed go as their timers would have sent them, had they run.
    while (!m_queue.empty() && m_queue.front()->expiry.hasExpired()) {
        qCInfo(RemoteControlLog).noquote()
            << "Message to " + m_queue.front()->topic + " timed out and will be discarded";
        removeMessage(m_queue.front().get());
    }
    if (m_queue.empty())
        return;
    // At most one message is published per call, so with two waiting the second stays for the next
    // addMessage() or its time-out. Taken out first, the message is gone from the queue even if
    // the publication is refused.
    std::unique_ptr<QueuedMessage> message = std::move(m_queue.front());
    m_queue.pop_front();
    message->timer->stop();
    const auto error = m_client->publish(message->topic, message->payload, message->qos);
    if (error != mqtt::MqttClient::Error::None)
        qCWarning(RemoteControlLog) << "publish to" << message->topic << "refused:" << error << "- command dropped";
}

void MqttMessageQueue::removeMessage(const QueuedMessage *message)
{
    const auto found = std::find_if(m_queue.begin(), m_queue.end(),
                                    [message](const auto &queued) { return queued.get() == message; });
    if (found == m_queue.end())
        return;
    // The timer may be the one whose time-out is being handled: let it finish first.
    (*found)->timer.release()->deleteLater();
    m_queue.erase(found);
}

} // namespace app
