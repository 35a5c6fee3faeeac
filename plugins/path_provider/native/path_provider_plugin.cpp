/*
 * Answers directory queries by looking the method name up in a table of Qt standard locations and
 * replying with the writable path; a name not in the table is reported as not implemented.
 */
#include "path_provider/native/path_provider_plugin.h"

#include "common/native_plugin.h"
#include "path_provider/path_provider_channel.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>

void PathProviderPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    plugins::setNativeHandler(
        registrar, QString::fromLatin1(plugins::path_provider::kChannel),
        [](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
            // Built on the first call and reused after that. The documents and support queries
            // share one location, so files written through either land in the same folder.
            static const QHash<QString, QStandardPaths::StandardLocation> locations{
                {QStringLiteral("getTemporaryDirectory"), QStandardPaths::TempLocation},
                {QStringLiteral("getApplicationDocumentsDirectory"), QStandardPaths::AppDataLocation},
                {QStringLiteral("getApplicationSupportDirectory"), QStandardPaths::AppDataLocation},
                {QStringLiteral("getLibraryDirectory"), QStandardPaths::AppLocalDataLocation},
                {QStringLiteral("getApplicationCacheDirectory"), QStandardPaths::CacheLocation},
            };
            const auto it = locations.constFind(call.method);
            if (it == locations.cend()) {
                result.notImplemented();
                return;
            }
            const QString path = QStandardPaths::writableLocation(it.value());
            // The location may not exist yet, so it is created before replying; mkpath leaves an
            // existing folder alone.
            QDir().mkpath(path);
            result.success(path);
        });
}
