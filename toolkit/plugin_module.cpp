#include "plugin_module.h"

#include "binary_messenger.h"
#include "logging.h"
#include "platform_views.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <memory>

namespace toolkit {

QString PluginModule::path() const
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("plugins/lib%1.so").arg(name));
}

namespace {

/// One registration of a module: loads it once, on the first use of any of its channels or views.
class ModuleLoader
{
public:
    ModuleLoader(PluginRegistrar *registrar, PluginModule module)
        : m_registrar(registrar)
        , m_module(std::move(module))
    {
    }

    /// Loads the module and runs its entry, once. The stand-in handlers go first, so whatever the
    /// entry registers (or, when it fails, no handler) answers the channels from then on.
    void load()
    {
        if (m_tried)
            return;
        m_tried = true;
        for (const QString &channel : std::as_const(m_module.channels))
            m_registrar->messenger().setMessageHandler(channel, {});
        const QString path = m_module.path();
        auto *library = new QLibrary(path); // never unloaded: what it registered lives on
        if (!library->load()) {
            qCCritical(EngineLog).noquote()
                << "the plugin module" << m_module.name << "could not be loaded:" << library->errorString();
            delete library;
            return;
        }
        const auto entry = reinterpret_cast<PluginModuleEntry>(
            library->resolve(QT_STRINGIFY(TOOLKIT_PLUGIN_MODULE_ENTRY)));
        if (!entry) {
            qCCritical(EngineLog).noquote() << "the plugin module" << path << "has no entry";
            return;
        }
        qCInfo(EngineLog) << "loaded the plugin module" << m_module.name << "at its first use";
        entry(m_registrar);
    }

    [[nodiscard]] PluginRegistrar *registrar() const { return m_registrar; }

private:
    PluginRegistrar *m_registrar;
    PluginModule m_module;
    bool m_tried = false;
};

} // namespace

bool registerPluginModule(PluginRegistrar *registrar, const PluginModule &module)
{
    if (!registrar)
        return false;
    // The registrar keeps the loader: what the module registers lives as long as the registrar,
    // and once the registrar is gone its channels and views load nothing any more.
    auto loader = std::make_shared<ModuleLoader>(registrar, module);
    registrar->keep(loader);
    const std::weak_ptr<ModuleLoader> weak = loader;
    for (const QString &channel : module.channels) {
        registrar->messenger().setMessageHandler(
            channel, [weak, channel](const QByteArray &message, const BinaryMessenger::Reply &reply) {
                const auto loader = weak.lock();
                if (!loader) {
                    reply({});
                    return;
                }
                loader->load();
                const BinaryMessenger::Handler handler = loader->registrar()->messenger().messageHandler(channel);
                if (handler)
                    handler(message, reply);
                else
                    reply({});
            });
    }
    for (const QString &viewType : module.viewTypes) {
        PlatformViewRegistry::instance().registerDeferredViewType(viewType, [weak] {
            if (const auto loader = weak.lock())
                loader->load();
        });
    }
    return true;
}

} // namespace toolkit
