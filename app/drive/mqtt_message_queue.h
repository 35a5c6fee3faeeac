#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>

#include <chrono>
#include <deque>
#include <memory>

class QTimer;

namespace mqtt {
class MqttClient;
}

namespace app {

/// The outgoing queue every remote-control command passes through: at most kMaxSize waiting
/// publications (the oldest dropped first), each discarded once it has waited the time-out.
/// Every addMessage() ends by publishing the oldest waiting message, so while the client is
/// connected the queue is empty again when addMessage() returns. While the client is not
/// connected messages wait (and expire: a message that has waited its time-out is never
/// published, even when its timer has not run yet); a publication the client refuses is
/// dropped, never tried again.
class MqttMessageQueue : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxSize = 100;

    MqttMessageQueue(mqtt::MqttClient *client, std::chrono::milliseconds messageTimeout, QObject *parent = nullptr);
    ~MqttMessageQueue() override;

    /// Queues one publication of the bytes on the topic at QoS 0 and sends the oldest waiting one.
    void addMessage(const QString &topic, const QByteArray &payload);

    [[nodiscard]] int size() const { return int(m_queue.size()); }
    [[nodiscard]] std::chrono::milliseconds messageTimeout() const { return m_messageTimeout; }

private:
    /// One waiting publication with its own time-out timer.
    struct QueuedMessage
    {
        QString topic;
        int qos = 0;
        QByteArray payload;
        std::unique_ptr<QTimer> timer;
        /// When the message has waited its time-out. A busy thread can run the timer late; the
        /// message is stale from this moment all the same and is never published after it.
        QDeadlineTimer expiry;
    };

    /// Publishes the oldest waiting message, if any and if the client is connected.
    void _sendNextMessage();
    void removeMessage(const QueuedMessage *message);

    mqtt::MqttClient *m_client;
    std::chrono::milliseconds m_messageTimeout;
    std::deque<std::unique_ptr<QueuedMessage>> m_queue;
};

} // namespace app
