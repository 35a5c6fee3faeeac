#include "generated_plugin_registrant.h"

#include "map_view/native/map_view_plugin.h"
#include "links/native/links_plugin.h"
#include "rtc_video/native/rtc_video_plugin.h"
#include "connectivity/native/connectivity_plugin.h"
#include "device_info/native/device_info_plugin.h"
#include "ble/native/ble_plugin.h"
#include "sound/native/sound_plugin.h"
#include "status_bar/native/status_bar_plugin.h"
#include "toast/native/toast_plugin.h"
#include "photo_saver/native/photo_saver_plugin.h"
#include "geolocation/native/geolocation_plugin.h"
#include "lock_screen/native/lock_screen_plugin.h"
#include "push/native/push_plugin.h"
#include "message_bridge/native/message_bridge_plugin.h"
#include "scanner/native/scanner_plugin.h"
#include "package_info/native/package_info_plugin.h"
#include "path_provider/native/path_provider_plugin.h"
#include "permissions/native/permissions_plugin.h"
#include "motion_sensors/native/motion_sensors_plugin.h"
#include "preferences/native/preferences_plugin.h"
#include "sqlite/native/sqlite_plugin.h"
#include "url_launcher/native/url_launcher_plugin.h"
#include "vibration/native/vibration_plugin.h"
#include "wake_lock/native/wake_lock_plugin.h"

void GeneratedPluginRegistrant::registerWithRegistry(toolkit::PluginRegistry *registry)
{
    MapViewPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("MapViewPlugin")));
    LinksPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("LinksPlugin")));
    RtcVideoPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("RtcVideoPlugin")));
    ConnectivityPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("ConnectivityPlugin")));
    DeviceInfoPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("DeviceInfoPlugin")));
    BlePlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("BlePlugin")));
    SoundPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("SoundPlugin")));
    StatusBarPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("StatusBarPlugin")));
    ToastPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("ToastPlugin")));
    PhotoSaverPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("PhotoSaverPlugin")));
    GeolocationPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("GeolocationPlugin")));
    LockScreenPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("LockScreenPlugin")));
    PushPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("PushPlugin")));
    MessageBridgePlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("MessageBridgePlugin")));
    ScannerPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("ScannerPlugin")));
    PackageInfoPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("PackageInfoPlugin")));
    PathProviderPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("PathProviderPlugin")));
    PermissionsPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("PermissionsPlugin")));
    MotionSensorsPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("MotionSensorsPlugin")));
    PreferencesPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("PreferencesPlugin")));
    SqlitePlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("SqlitePlugin")));
    UrlLauncherPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("UrlLauncherPlugin")));
    VibrationPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("VibrationPlugin")));
    WakeLockPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("WakeLockPlugin")));
}
