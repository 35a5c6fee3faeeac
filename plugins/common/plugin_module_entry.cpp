// The entry of a native plugin half built as a module (bootvane_plugin_module in
// plugins/CMakeLists.txt): the engine loads the module at the plugin's first use and runs this
// with the plugin's registrar. PLUGIN_HEADER and PLUGIN_CLASS name the plugin.
#include PLUGIN_HEADER

#include "toolkit/plugin_module.h"

extern "C" Q_DECL_EXPORT void TOOLKIT_PLUGIN_MODULE_ENTRY(toolkit::PluginRegistrar *registrar)
{
    PLUGIN_CLASS::registerWithRegistrar(registrar);
}
