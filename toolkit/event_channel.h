#pragma once

#include "codec.h"
#include "toolkit_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace toolkit {

class BinaryMessenger;

/// Where a platform-side stream sends its events.
class TOOLKIT_EXPORT EventSink
{
public:
    EventSink(BinaryMessenger *messenger, QString channel, std::shared_ptr<bool> active);
    void success(const QVariant &event) const;
    void error(const QString &code, const QString &message = {}, const QVariant &details = {}) const;
    void endOfStream() const;
    /// False once the listener has cancelled (events sent then are dropped).
    [[nodiscard]] bool isActive() const { return m_active && *m_active; }

private:
    QPointer<BinaryMessenger> m_messenger;
    QString m_channel;
    std::shared_ptr<bool> m_active;
};

/// The platform side of an event stream.
class TOOLKIT_EXPORT StreamHandler
{
public:
    virtual ~StreamHandler() = default;
    /// The app started listening. Return an error result to refuse.
    virtual std::optional<MethodResult> onListen(const QVariant &arguments, const EventSink &sink) = 0;
    virtual void onCancel(const QVariant &arguments) = 0;
};

/// A stream subscription on the app's side; cancelling it (or destroying it) stops the stream.
class TOOLKIT_EXPORT EventSubscription
{
public:
    EventSubscription() = default;
    EventSubscription(BinaryMessenger *messenger, QString channel);
    EventSubscription(EventSubscription &&other) noexcept;
    EventSubscription &operator=(EventSubscription &&other) noexcept;
    ~EventSubscription();
    void cancel();
    [[nodiscard]] bool isActive() const { return m_messenger != nullptr; }

private:
    QPointer<BinaryMessenger> m_messenger;
    QString m_channel;
};

/// A named stream of events from the platform side to the app side (listen / cancel).
class TOOLKIT_EXPORT EventChannel
{
public:
    using OnEvent = std::function<void(const QVariant &event)>;
    using OnError = std::function<void(const MethodResult &error)>;
    using OnDone = std::function<void()>;

    EventChannel(QString name, BinaryMessenger &messenger);

    /// App side: starts listening. Events, errors and the end of the stream arrive through the
    /// callbacks, none of which runs once `context` is gone.
    [[nodiscard]] EventSubscription listen(const QVariant &arguments, QObject *context, OnEvent onEvent,
                                           OnError onError = {}, OnDone onDone = {}) const;
    /// Platform side: sets the handler that starts and stops the stream (nullptr clears it).
    void setStreamHandler(std::shared_ptr<StreamHandler> handler) const;

private:
    QString m_name;
    BinaryMessenger *m_messenger;
};

} // namespace toolkit
