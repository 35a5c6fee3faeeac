#include "scanner/native/scanner_plugin.h"

#include "scanner/scanner_channel.h"
#include "common/native_plugin.h"

void ScannerPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    // Nothing on this machine answers for it yet.
    plugins::registerNotImplemented(registrar, QString::fromLatin1(plugins::scanner::kChannel));
}
