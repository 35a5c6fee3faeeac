#include "url_launcher/native/url_launcher_plugin.h"

#include "common/native_plugin.h"
#include "url_launcher/url_launcher_channel.h"

#include <QDesktopServices>
#include <QUrl>

#include <memory>

void UrlLauncherPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    auto launched = std::make_shared<plugins::CallRecorder>();
    if (!plugins::setNativeHandler(
            registrar, QString::fromLatin1(plugins::url_launcher::kChannel),
            [launched](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                const QUrl url(call.arguments.toMap().value(QStringLiteral("url")).toString());
                if (call.method == QLatin1String("canLaunch")) {
                    result.success(url.isValid() && !url.scheme().isEmpty());
                } else if (call.method == QLatin1String("launch")) {
                    launched->record(call.method, url.toString());
                    // A development run can keep the desktop from opening anything.
                    const bool dryRun = qEnvironmentVariableIntValue("BOOTVANE_URL_LAUNCHER_DRY_RUN") == 1;
                    result.success(url.isValid() && (dryRun || QDesktopServices::openUrl(url)));
                } else if (call.method == QLatin1String("launchedUrls")) {
                    result.success(launched->calls());
                } else {
                    result.notImplemented();
                }
            }))
        return;
    registrar->keep(launched);
}
