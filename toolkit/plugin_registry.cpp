/*
 * Gives a plugin its access point to the engine: view factories go on to the process-wide
 * PlatformViewRegistry, while delegate callbacks are kept in the registrar and null ones ignored.
 */
#include "plugin_registry.h"

namespace toolkit {

PluginRegistrar::PluginRegistrar(QString key, BinaryMessenger *messenger)
    : m_key(std::move(key))
    , m_messenger(messenger)
{
}

bool PluginRegistrar::registerViewFactory(const QString &viewType, PlatformViewFactory factory)
{
    return PlatformViewRegistry::instance().registerViewFactory(viewType, std::move(factory));
}

void PluginRegistrar::addApplicationDelegate(std::shared_ptr<ApplicationDelegateCallbacks> callbacks)
{
    if (callbacks)
        m_delegates.append(std::move(callbacks));
}

} // namespace toolkit
