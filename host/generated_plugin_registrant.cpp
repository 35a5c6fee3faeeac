/*
 * Fills the registry it is given, in one pass, by two routes. Most plugins are registered
 * directly: their class is named here and receives a registrar straight away. The others go
 * through registerModule, which only describes them by module name, channels and view types, so
 * this code includes just their channel header and never names their class. On both routes the
 * registrar is requested from the registry under the plugin's own key, and no result is checked or
 * returned.
 */
#include "generated_plugin_registrant.h"

#include "map_view/map_view_channel.h"
#include "links/native/links_plugin.h"
#include "rtc_video/native/rtc_video_plugin.h"
#include "connectivity/native/connectivity_plugin.h"
#include "device_info/native/device_info_plugin.h"
#include "ble/ble_channel.h"
#include "sound/native/sound_plugin.h"
#include "status_bar/native/status_bar_plugin.h"
#include "toast/native/toast_plugin.h"
#include "photo_saver/native/photo_saver_plugin.h"
#include "geolocation/geolocation_channel.h"
#include "lock_screen/native/lock_screen_plugin.h"
#include "push/native/push_plugin.h"
#include "message_bridge/native/message_bridge_plugin.h"
#include "scanner/scanner_channel.h"
#include "package_info/native/package_info_plugin.h"
#include "path_provider/native/path_provider_plugin.h"
#include "permissions/native/permissions_plugin.h"
#include "motion_sensors/motion_sensors_channel.h"
#include "preferences/native/preferences_plugin.h"
#include "sqlite/native/sqlite_plugin.h"
#include "url_launcher/native/url_launcher_plugin.h"
#include "vibration/native/vibration_plugin.h"
#include "wake_lock/native/wake_lock_plugin.h"

#include "toolkit/plugin_module.h"

#include <initializer_list>

namespace {

/// A plugin whose native half is a module of its own, loaded at its first use: its channels and
/// view types are known now, its code and libraries only then.
void registerModule(toolkit::PluginRegistry *registry, const char *key, const char *module,
                    std::initializer_list<const char *> channels, std::initializer_list<const char *> viewTypes = {})
{
    // The descriptor starts with the module name and two empty lists, filled in below. fromLatin1
    // copies the text, so the descriptor does not depend on the caller's initializer lists, which
    // last only for the call.
    toolkit::PluginModule plugin{QString::fromLatin1(module), {}, {}};
    for (const char *channel : channels)
        plugin.channels.append(QString::fromLatin1(channel));
    // With the default empty list this loop does nothing, and the plugin is described by its
    // channels alone.
    for (const char *viewType : viewTypes)
        plugin.viewTypes.append(QString::fromLatin1(viewType));
    // The key names the registrar and the module string names what is to be loaded; they are
    // separate names, as in "BlePlugin" and "ble_module".
    toolkit::registerPluginModule(registry->registrarForPlugin(QString::fromLatin1(key)), plugin);
}

} // namespace

void GeneratedPluginRegistrant::registerWithRegistry(toolkit::PluginRegistry *registry)
{
    // The empty first list is needed: both lists have the same type and are matched by position,
    // so without it the view type would be recorded as a channel.
    registerModule(registry, "MapViewPlugin", "map_view_module", {}, {plugins::map_view::kViewType});
    LinksPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("LinksPlugin")));
    RtcVideoPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("RtcVideoPlugin")));
    ConnectivityPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("ConnectivityPlugin")));
    DeviceInfoPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("DeviceInfoPlugin")));
    // Two channel names and no view types: the descriptor ends up with channels of size 2 and an
    // empty viewTypes.
    registerModule(registry, "BlePlugin", "ble_module", {plugins::ble::kChannel, plugins::ble::kEvents});
    SoundPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("SoundPlugin")));
    StatusBarPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("StatusBarPlugin")));
    ToastPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("ToastPlugin")));
    PhotoSaverPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("PhotoSaverPlugin")));
    registerModule(registry, "GeolocationPlugin", "geolocation_module", {plugins::geolocation::kChannel});
    LockScreenPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("LockScreenPlugin")));
    PushPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("PushPlugin")));
    MessageBridgePlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("MessageBridgePlugin")));
    // Uses both lists, giving two channels and one view type in the same descriptor.
    registerModule(registry, "ScannerPlugin", "scanner_module",
                   {plugins::scanner::kChannel, plugins::scanner::kEventsChannel},
                   {plugins::scanner::kPreviewViewType});
    PackageInfoPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("PackageInfoPlugin")));
    PathProviderPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("PathProviderPlugin")));
    PermissionsPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("PermissionsPlugin")));
    // The names come from the constants in the plugin's channel header, so a rename there reaches
    // this descriptor without an edit here.
    registerModule(registry, "MotionSensorsPlugin", "motion_sensors_module",
                   {plugins::motion_sensors::kChannel, plugins::motion_sensors::kAccelerometerEvents});
    PreferencesPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("PreferencesPlugin")));
    SqlitePlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("SqlitePlugin")));
    UrlLauncherPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("UrlLauncherPlugin")));
    VibrationPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("VibrationPlugin")));
    WakeLockPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("WakeLockPlugin")));
}
