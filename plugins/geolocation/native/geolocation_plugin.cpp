/*
 * Starts a position provider at registration and answers requests on the channel from its latest
 * position, so a request never waits for a new one.
 */
#include "geolocation/native/geolocation_plugin.h"

#include "common/native_plugin.h"
#include "geolocation/geolocation_channel.h"
#include "geolocation/native/position_provider.h"

#include <memory>

void GeolocationPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    if (!registrar)
        return;
    auto provider = std::make_shared<plugins::geolocation::PositionProvider>();
    provider->start();
    // The handler below captures a plain pointer, so the registrar's share is what keeps the
    // provider alive once this function returns.
    registrar->keep(provider);
    plugins::setNativeHandler(
        registrar, QString::fromLatin1(plugins::geolocation::kChannel),
        [provider = provider.get()](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
            if (call.method != QLatin1String(plugins::geolocation::kCurrentPosition)) {
                result.notImplemented();
                return;
            }
            const auto p = provider->last();
            // With a system source this stays empty until the first valid update; a fixed position
            // is there from start().
            if (!p) {
                result.success();
                return;
            }
            result.success(QVariantMap{{QStringLiteral("lat"), p->lat},
                                       {QStringLiteral("lng"), p->lng},
                                       {QStringLiteral("accuracy"), p->accuracy},
                                       {QStringLiteral("heading"), p->heading}});
        });
}
