/*
 * Takes a process from its command line to a running app. ApplicationMain creates the application,
 * builds the delegate from its registered class name, passes it the launch options and enters the
 * event loop if the launch worked. The delegate first tells the plugins, in the order they
 * registered, and then has AppLoader run the app library, unless a plugin handed the launch to
 * another instance. Plugins must therefore be registered before the delegate's base launch method
 * runs.
 */
#include "application_delegate.h"

#include "app_loader.h"
#include "host_identity.h"
#include "binding.h"
#include "logging.h"

#include <QGuiApplication>
#include <QHash>
#include <QQuickWindow>
#include <QUrl>

#include <cstdio>

namespace toolkit {

// The library path is read once, here, so a later change to the host setting has no effect;
// setAppLibraryPath can still replace it before launch.
ApplicationDelegate::ApplicationDelegate(QObject *parent)
    : QObject(parent)
    , m_appLibraryPath(AppLoader::defaultLibraryPath())
{
}

ApplicationDelegate::~ApplicationDelegate() = default;

// Hands out one registrar for each key. A repeated key gets null and is noted as a duplicate,
// while the first registrar stays in use. The delegate keeps ownership, so the returned pointer
// must not be deleted.
PluginRegistrar *ApplicationDelegate::registrarForPlugin(const QString &key)
{
    if (m_registrars.contains(key)) {
        qCCritical(DelegateLog) << "plugin key registered twice:" << key;
        m_duplicates.append(key);
        return nullptr;
    }
    auto registrar = std::make_shared<PluginRegistrar>(key, &Binding::ensureInitialized().platformMessenger());
    m_registrars.insert(key, registrar);
    // The map sorts by key, so this list is what preserves registration order for launch and URL
    // handling.
    m_order.append(key);
    return registrar.get();
}

bool ApplicationDelegate::hasPlugin(const QString &key) const
{
    return m_registrars.contains(key);
}

QStringList ApplicationDelegate::registeredPluginKeys() const
{
    return m_order;
}

bool ApplicationDelegate::didFinishLaunching(QGuiApplication *application, const QVariantMap &launchOptions)
{
    Binding &binding = Binding::ensureInitialized();
    // Goes through the virtual method on each request, so an override in a derived delegate
    // decides the mask.
    binding.setOrientationMaskProvider([this, application](QQuickWindow *window) {
        return supportedInterfaceOrientationsForWindow(application, window);
    });
    m_launchHandedOver = false;
    for (const QString &key : std::as_const(m_order)) {
        for (const auto &callbacks : m_registrars.value(key)->applicationDelegates()) {
            // A plugin's failed launch is only logged; the remaining plugins and the app still
            // start.
            if (!callbacks->didFinishLaunching(launchOptions))
                qCWarning(DelegateLog) << "plugin" << key << "reported a failed launch";
            if (callbacks->launchHandedOver()) {
                qCInfo(DelegateLog) << "plugin" << key << "handed the launch to the running instance";
                // The loop goes on after a handover, so later plugins are told about the launch as
                // well.
                m_launchHandedOver = true;
            }
        }
    }
    // Returns true without loading the app, so a caller has to check launchHandedOver before it
    // starts an event loop.
    if (m_launchHandedOver)
        return true;
    const AppLoader::Result result = AppLoader::loadAndRun(m_appLibraryPath);
    m_launchError = result.error;
    if (!result.ok)
        qCCritical(EngineLog).noquote() << result.error;
    return result.ok;
}

int ApplicationDelegate::supportedInterfaceOrientationsForWindow(QGuiApplication *, QWindow *)
{
    return PortraitUp | LandscapeRight | LandscapeLeft;
}

bool ApplicationDelegate::openUrl(const QString &url)
{
    bool handled = false;
    for (const QString &key : std::as_const(m_order)) {
        // The callback stands to the left of the "or", so each plugin gets the URL even after an
        // earlier one has handled it.
        for (const auto &callbacks : m_registrars.value(key)->applicationDelegates())
            handled = callbacks->openUrl(url) || handled;
    }
    return handled;
}

namespace {
// A static inside a function is built on first use. Registrations run during static initialization
// of other source files, when a hash at namespace scope might not be constructed yet.
QHash<QString, DelegateFactory> &delegateClasses()
{
    static QHash<QString, DelegateFactory> classes;
    return classes;
}
} // namespace

bool registerDelegateClass(const QString &className, DelegateFactory factory)
{
    // The first factory under a name wins; a second one is refused and leaves the table unchanged.
    if (delegateClasses().contains(className))
        return false;
    delegateClasses().insert(className, std::move(factory));
    return true;
}

ApplicationDelegate *createDelegate(const QString &className)
{
    // An unknown name yields an empty function, which is tested before the call and turned into
    // null. Otherwise the caller owns the new delegate.
    const auto factory = delegateClasses().value(className);
    return factory ? factory() : nullptr;
}

int ApplicationMain(int argc, char **argv, const char *principalClassName, const char *delegateClassName)
{
    // Null and "QGuiApplication" are the accepted values; anything else ends the start before an
    // application object is created.
    if (principalClassName && QByteArray(principalClassName) != "QGuiApplication") {
        std::fprintf(stderr, "%s: unknown application class %s\n", qPrintable(hostIdentity().name), principalClassName);
        return 1;
    }
    QGuiApplication application(argc, argv);
    if (!hostIdentity().displayName.isEmpty())
        QGuiApplication::setApplicationDisplayName(hostIdentity().displayName);
    // Declared after the application object, so the delegate is destroyed first, while the
    // application still exists.
    std::unique_ptr<ApplicationDelegate> delegate(
        createDelegate(QString::fromLatin1(delegateClassName ? delegateClassName : "")));
    if (!delegate) {
        std::fprintf(stderr, "%s: unknown application delegate class %s\n", qPrintable(hostIdentity().name),
                     delegateClassName ? delegateClassName : "(none)");
        return 1;
    }
    QVariantMap options;
    QStringList arguments = application.arguments().mid(1);
    options.insert(QStringLiteral("arguments"), arguments);
    for (const QString &argument : std::as_const(arguments)) {
        const QUrl url(argument);
        if (url.isValid() && !url.scheme().isEmpty() && argument.contains(QStringLiteral("://"))) {
            options.insert(QStringLiteral("url"), argument); // a link that cold-started the app
            break;
        }
    }
    if (!delegate->didFinishLaunching(&application, options))
        return 1;
    // Checked after the failure case because a handed-over launch also reports success; it ends
    // with status 0 and no event loop.
    if (delegate->launchHandedOver())
        return 0; // a running instance took over this start
    return QGuiApplication::exec();
}

} // namespace toolkit
