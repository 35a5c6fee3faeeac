#include "sqlite/native/sqlite_plugin.h"

#include "sqlite/sqlite_channel.h"
#include "common/native_plugin.h"

void SqlitePlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    // Nothing on this machine answers for it yet.
    plugins::registerNotImplemented(registrar, QString::fromLatin1(plugins::sqlite::kChannel));
}
