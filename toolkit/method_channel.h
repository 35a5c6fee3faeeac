#pragma once

#include "codec.h"
#include "toolkit_export.h"

#include <QObject>
#include <QString>

#include <functional>

namespace toolkit {

class BinaryMessenger;

/// Hands a method call's answer back to the caller; the first answer counts.
class TOOLKIT_EXPORT MethodResultSender
{
public:
    explicit MethodResultSender(std::function<void(const QByteArray &)> reply);
    void success(const QVariant &value = {}) const;
    void error(const QString &code, const QString &message = {}, const QVariant &details = {}) const;
    void notImplemented() const;
    void send(const MethodResult &result) const;

private:
    std::function<void(const QByteArray &)> m_reply;
};

/// A named channel of method calls over one side of the messenger: invoke methods on the other
/// side, or answer the other side's calls.
class TOOLKIT_EXPORT MethodChannel
{
public:
    using CallHandler = std::function<void(const MethodCall &call, const MethodResultSender &result)>;
    using ResultCallback = std::function<void(const MethodResult &result)>;

    MethodChannel(QString name, BinaryMessenger &messenger);

    [[nodiscard]] const QString &name() const { return m_name; }

    /// Calls a method on the other side. `onResult` runs later, and not at all once `context`
    /// (when given) is gone.
    void invokeMethod(const QString &method, const QVariant &arguments = {}, QObject *context = nullptr,
                      ResultCallback onResult = {}) const;
    /// Sets (or clears, with an empty handler) this side's handler of calls on the channel.
    void setMethodCallHandler(CallHandler handler) const;

private:
    QString m_name;
    BinaryMessenger *m_messenger;
};

} // namespace toolkit
