#pragma once

#include "platform_views.h"
#include "toolkit_export.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class QGuiApplication;

namespace toolkit {

class BinaryMessenger;

/// Callbacks a plugin may want from the application delegate.
class TOOLKIT_EXPORT ApplicationDelegateCallbacks
{
public:
    virtual ~ApplicationDelegateCallbacks() = default;
    /// Launch finished; `options` are the launch options. Return false to report a failure.
    virtual bool didFinishLaunching(const QVariantMap &options)
    {
        Q_UNUSED(options);
        return true;
    }
    /// A URL was handed to the app (a link opened by another app).
    virtual bool openUrl(const QString &url)
    {
        Q_UNUSED(url);
        return false;
    }
    /// Asked after didFinishLaunching: true when this start handed itself over to an instance of
    /// the app that already runs (a second start); the engine is then not started and the
    /// process ends with status 0.
    virtual bool launchHandedOver() const { return false; }
    virtual void didBecomeActive() {}
    virtual void willResignActive() {}
    virtual void willTerminate() {}
};

/// What one plugin registers through: the platform side of the channels, platform view
/// factories and application-delegate callbacks.
class TOOLKIT_EXPORT PluginRegistrar
{
public:
    PluginRegistrar(QString key, BinaryMessenger *messenger);
    [[nodiscard]] const QString &key() const { return m_key; }
    [[nodiscard]] BinaryMessenger &messenger() const { return *m_messenger; }
    bool registerViewFactory(const QString &viewType, PlatformViewFactory factory);
    void addApplicationDelegate(std::shared_ptr<ApplicationDelegateCallbacks> callbacks);
    [[nodiscard]] const QList<std::shared_ptr<ApplicationDelegateCallbacks>> &applicationDelegates() const
    {
        return m_delegates;
    }
    /// Keeps an object of the plugin alive as long as the registrar (the process).
    void keep(std::shared_ptr<void> object) { m_kept.append(std::move(object)); }

private:
    QString m_key;
    BinaryMessenger *m_messenger;
    QList<std::shared_ptr<ApplicationDelegateCallbacks>> m_delegates;
    QList<std::shared_ptr<void>> m_kept;
};

/// Hands out one registrar per plugin key.
class TOOLKIT_EXPORT PluginRegistry
{
public:
    virtual ~PluginRegistry() = default;
    /// The registrar of a plugin key. A key asked for twice is an error: it is reported and
    /// nullptr comes back, so nothing gets registered twice.
    virtual PluginRegistrar *registrarForPlugin(const QString &key) = 0;
    [[nodiscard]] virtual bool hasPlugin(const QString &key) const = 0;
    /// The keys in the order they were registered.
    [[nodiscard]] virtual QStringList registeredPluginKeys() const = 0;
};

} // namespace toolkit
