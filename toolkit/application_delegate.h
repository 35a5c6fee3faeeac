#pragma once

#include "binding.h"
#include "plugin_registry.h"
#include "toolkit_export.h"

#include <QMap>
#include <QObject>

#include <functional>
#include <memory>

class QGuiApplication;
class QWindow;

namespace toolkit {

/// The application delegate's base: it is also the plugin registry, and its launch method starts
/// the engine (the window, the App library and its entry). A host derives from it.
class TOOLKIT_EXPORT ApplicationDelegate : public QObject, public PluginRegistry
{
    Q_OBJECT
public:
    explicit ApplicationDelegate(QObject *parent = nullptr);
    ~ApplicationDelegate() override;

    /// Launch: tells the plugins, then starts the engine, which loads the App library and runs its
    /// entry. Returns false (with the reason logged) when the app could not be started.
    virtual bool didFinishLaunching(QGuiApplication *application, const QVariantMap &launchOptions);
    /// The orientations a window may take, as a mask of toolkit::Orientation bits.
    virtual int supportedInterfaceOrientationsForWindow(QGuiApplication *application, QWindow *window);

    PluginRegistrar *registrarForPlugin(const QString &key) override;
    [[nodiscard]] bool hasPlugin(const QString &key) const override;
    [[nodiscard]] QStringList registeredPluginKeys() const override;
    /// Keys that were asked for more than once (each such request was refused).
    [[nodiscard]] QStringList duplicateKeys() const { return m_duplicates; }
    /// A URL opened by another app reaches the plugins that want it.
    bool openUrl(const QString &url);

    /// Where the engine loads the App library from (tests point it elsewhere).
    void setAppLibraryPath(const QString &path) { m_appLibraryPath = path; }
    /// Why the last launch failed, empty when it did not.
    [[nodiscard]] QString launchError() const { return m_launchError; }
    /// True when a plugin handed the last launch over to a running instance: the engine was not
    /// started and the process should end quietly.
    [[nodiscard]] bool launchHandedOver() const { return m_launchHandedOver; }

private:
    QStringList m_order;
    QMap<QString, std::shared_ptr<PluginRegistrar>> m_registrars;
    QStringList m_duplicates;
    QString m_appLibraryPath;
    QString m_launchError;
    bool m_launchHandedOver = false;
};

using DelegateFactory = std::function<ApplicationDelegate *()>;

/// Makes a delegate class creatable from its name, as the phone OS creates a delegate from the
/// class name handed to ApplicationMain. Use TOOLKIT_REGISTER_DELEGATE(Class) next to the class.
TOOLKIT_EXPORT bool registerDelegateClass(const QString &className, DelegateFactory factory);
TOOLKIT_EXPORT ApplicationDelegate *createDelegate(const QString &className);

/// Creates the application (principalClassName nullptr: the default GUI application), creates
/// the delegate from its class name, calls its launch method, runs the event loop and returns
/// the exit status. A failed launch ends the process with status 1.
TOOLKIT_EXPORT int ApplicationMain(int argc, char **argv, const char *principalClassName,
                                   const char *delegateClassName);

} // namespace toolkit

#define TOOLKIT_REGISTER_DELEGATE(Class) \
    static const bool Class##_delegate_registered = ::toolkit::registerDelegateClass( \
        QString::fromLatin1(Class::staticMetaObject.className()), [] { return new Class; });
