#pragma once

#include "plugin_registry.h"
#include "toolkit_export.h"

#include <QString>
#include <QStringList>

/// The symbol a plugin module exports: `extern "C" void toolkit_register_plugin(toolkit::PluginRegistrar *)`,
/// which registers the plugin's native half with the registrar it is handed.
#define TOOLKIT_PLUGIN_MODULE_ENTRY toolkit_register_plugin

namespace toolkit {

using PluginModuleEntry = void (*)(PluginRegistrar *registrar);

/// A native plugin half built as a module of its own, loaded at its first use rather than at
/// start: what a start does not need (its libraries, the objects it makes when it registers)
/// costs nothing until then.
struct TOOLKIT_EXPORT PluginModule
{
    /// The module's file name without "lib" and ".so"; it lies in the "plugins" folder beside
    /// the executable.
    QString name;
    /// The platform-side channels the plugin answers (method and event channels).
    QStringList channels;
    /// The platform view types it makes.
    QStringList viewTypes;

    /// The module's file: "<executable's folder>/plugins/lib<name>.so".
    [[nodiscard]] QString path() const;
};

/// Registers `module` through `registrar` without loading it: the first message on one of its
/// channels, or the first view of one of its view types, loads the module and runs its entry with
/// `registrar`, and that message or view goes to what the entry registered. A module that cannot
/// be loaded is reported; its channels then answer as channels without a handler and its views
/// are not made. Returns false when there is no registrar.
TOOLKIT_EXPORT bool registerPluginModule(PluginRegistrar *registrar, const PluginModule &module);

} // namespace toolkit
