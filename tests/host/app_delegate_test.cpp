/*
 * Drives the application delegate through its launch and checks the plugin keys it registers, then
 * calls the native halves of those plugins over their channels. A probe subclass replaces the
 * toolkit's base launch, so a test can choose its result and see which keys were registered by the
 * time it ran. The plugin tests launch a delegate first and only then send messages, since the
 * launch is what registers the handlers. Replies come back through the event loop, so the helper
 * spins it until an answer or a two-second limit. The last test also reads the process's memory
 * map to tell when a library was loaded.
 */
#include "app_delegate.h"

#include "toolkit/application_delegate.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/binding.h"
#include "toolkit/event_channel.h"
#include "toolkit/method_channel.h"
#include "toolkit/platform_views.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

/// Stops before the toolkit's own launch and remembers what was registered by then.
class ProbeDelegate : public AppDelegate
{
public:
    // Set by a test before the launch; the launch must hand the same value back to its caller.
    bool baseResult = true;
    int baseCalls = 0;
    // A copy taken when the base launch runs, so a key registered after that moment would be
    // missing here.
    QStringList keysAtBase;
    QVariantMap optionsAtBase;

protected:
    bool baseDidFinishLaunching(QGuiApplication *, const QVariantMap &options) override
    {
        ++baseCalls;
        keysAtBase = registeredPluginKeys();
        optionsAtBase = options;
        return baseResult;
    }
};

// QStringList equality compares position by position, so this list fixes the registration order as
// well as the set of keys. A new plugin has to be added at its place in the launch, and the count
// of 24 below changes with it.
const QStringList kExpectedKeys{
    "MapViewPlugin",     "LinksPlugin",        "RtcVideoPlugin",    "ConnectivityPlugin",  "DeviceInfoPlugin",
    "BlePlugin",         "SoundPlugin",        "StatusBarPlugin",   "ToastPlugin",         "PhotoSaverPlugin",
    "GeolocationPlugin", "LockScreenPlugin",   "PushPlugin",        "MessageBridgePlugin", "ScannerPlugin",
    "PackageInfoPlugin", "PathProviderPlugin", "PermissionsPlugin", "MotionSensorsPlugin", "PreferencesPlugin",
    "SqlitePlugin",      "UrlLauncherPlugin",  "VibrationPlugin",   "WakeLockPlugin"};

// Turns an asynchronous channel call into a blocking one: the reply handler fills a local optional
// while the event loop runs. No answer within 2000 ms records a test failure and yields an error
// result, so callers can go on without checking for an empty value.
toolkit::MethodResult callNative(const QString &channel, const QString &method, const QVariant &args = {})
{
    std::optional<toolkit::MethodResult> result;
    // Declared after the result the handler writes to, so it is destroyed before that result.
    QObject context;
    toolkit::MethodChannel(channel, toolkit::Binding::ensureInitialized().messenger())
        .invokeMethod(method, args, &context, [&](const toolkit::MethodResult &r) { result = r; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 2000));
    return result.value_or(toolkit::MethodResult::error("timeout"));
}

/// Whether a shared object whose file name contains `name` is mapped into this process.
bool mapped(const QString &name)
{
    // This list exists on Linux and names each file mapped into the process. If it can't be opened
    // the answer is false, the same as for a library that isn't loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && QString::fromLatin1(maps.readAll()).contains(name);
}

} // namespace

TEST(AppDelegate, RegistersThe24PluginsInOrderBeforeTheBaseLaunchAndPassesItsResultThrough)
{
    // Both values are tried because a launch that returned a constant would pass with one of them.
    for (const bool baseResult : {true, false}) {
        ProbeDelegate delegate;
        delegate.baseResult = baseResult;
        const QVariantMap options{{"url", "bootvane://control?x=1"}};
        EXPECT_EQ(delegate.didFinishLaunching(qGuiApp, options), baseResult);
        EXPECT_EQ(delegate.baseCalls, 1);
        EXPECT_EQ(delegate.keysAtBase, kExpectedKeys);
        EXPECT_EQ(delegate.optionsAtBase, options);
        EXPECT_EQ(delegate.registeredPluginKeys().size(), 24);
        EXPECT_TRUE(delegate.duplicateKeys().isEmpty());
    }
}

TEST(AppDelegate, OrientationMaskIs26ForEveryWindowAndNeverUpsideDown)
{
    ProbeDelegate delegate;
    QWindow main, other;
    // The cast gives the null entry the same type as the others, which the deduced list needs. A
    // null window must get the same mask as a real one.
    for (QWindow *window : {&main, &other, static_cast<QWindow *>(nullptr)}) {
        const int mask = delegate.supportedInterfaceOrientationsForWindow(qGuiApp, window);
        // 26 is 16 + 8 + 2, so the bits 4 and 1 are clear; the next check requires the upside-down
        // bit to be among the clear ones.
        EXPECT_EQ(mask, 26);
        EXPECT_EQ(mask & toolkit::PortraitDown, 0);
    }
}

TEST(AppDelegate, AKeyAskedForTwiceIsReportedNotMerged)
{
    ProbeDelegate delegate;
    EXPECT_NE(delegate.registrarForPlugin("X"), nullptr);
    // Null is the only sign the second caller gets; the key stays registered once and is listed
    // once as a duplicate.
    EXPECT_EQ(delegate.registrarForPlugin("X"), nullptr);
    EXPECT_EQ(delegate.duplicateKeys(), QStringList{"X"});
    EXPECT_EQ(delegate.registeredPluginKeys(), QStringList{"X"});
}

TEST(AppDelegate, DelegateIsCreatedFromItsClassName)
{
    // The factory finds the class by its name as text, so renaming the class breaks this lookup at
    // run time and not at compile time. The smart pointer deletes the returned object.
    std::unique_ptr<toolkit::ApplicationDelegate> delegate(toolkit::createDelegate("AppDelegate"));
    ASSERT_NE(delegate, nullptr);
    EXPECT_NE(dynamic_cast<AppDelegate *>(delegate.get()), nullptr);
    EXPECT_EQ(toolkit::createDelegate("NoSuchDelegate"), nullptr);
}

TEST(NativePlugins, AnswerWhatThisMachineCanAnswer)
{
    // The delegate above registered the native halves on the platform side of the channels.
    ProbeDelegate delegate;
    delegate.didFinishLaunching(qGuiApp, {});

    const auto package = callNative("bootvane/package_info", "getAll");
    ASSERT_TRUE(package.isSuccess());
    EXPECT_FALSE(package.value.toMap().value("packageName").toString().isEmpty());
    EXPECT_FALSE(package.value.toMap().value("version").toString().isEmpty());

    EXPECT_FALSE(callNative("bootvane/device_info", "getDeviceInfo").value.toMap().value("model").toString().isEmpty());
    EXPECT_TRUE(callNative("bootvane/connectivity", "check").isSuccess());
    // Stored first, because the next call asks whether login details are present.
    EXPECT_TRUE(callNative("message_bridge", "setLoginInfo", QVariantMap{{"uid", "7"}, {"token", "t"}}).isSuccess());
    EXPECT_TRUE(callNative("message_bridge", "hasLoginInfo").value.toBool());

    // The reply is ignored; the effect is read back through the plugin's own record of calls.
    // Expecting exactly one entry also relies on no earlier vibration being in that record.
    callNative("bootvane/vibration", "vibrate", QVariantMap{{"duration", 50}});
    const QVariantList calls = callNative("bootvane/vibration", "recordedCalls").value.toList();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.at(0).toMap().value("method").toString(), "vibrate");

    // These channels must still reply, with "not implemented", and not leave the caller waiting
    // for the time-out.
    EXPECT_TRUE(callNative("bootvane/map_view", "anything").isNotImplemented());
    EXPECT_TRUE(callNative("bootvane/scanner", "scan").isNotImplemented());
}

TEST(NativePlugins, HalvesLoadedAtFirstUseAreNotLoadedAtLaunchAndAnswerTheirFirstCall)
{
    // Latitude comes first, then longitude, as the two checks on the answer show. It is set before
    // the first geolocation call, which starts the provider.
    qputenv("BOOTVANE_FIXED_POSITION", "39.9965,116.4703");
    ProbeDelegate delegate;
    delegate.didFinishLaunching(qGuiApp, {});
    // Neither the halves nor the libraries only they need are loaded by the launch.
    for (const char *name : {"libgeolocation_module", "libmotion_sensors_module", "libble_module", "libmap_view_module",
                             "libQt6Positioning", "libQt6Sensors", "libQt6Bluetooth"})
        EXPECT_FALSE(mapped(name)) << name;

    // Geolocation: the first call starts the provider and answers with the fixed position.
    const auto position = callNative("bootvane/geolocation", "position#current");
    ASSERT_TRUE(position.isSuccess());
    EXPECT_DOUBLE_EQ(position.value.toMap().value("lat").toDouble(), 39.9965);
    EXPECT_DOUBLE_EQ(position.value.toMap().value("lng").toDouble(), 116.4703);
    // Together with the check made before any call, this places the loading of both libraries
    // between the launch and the first answer.
    EXPECT_TRUE(mapped("libgeolocation_module") && mapped("libQt6Positioning"));
    // The environment belongs to the whole process, so the fixed position would otherwise remain
    // for later tests.
    qunsetenv("BOOTVANE_FIXED_POSITION");

    // Motion sensors: the first message is a listen on the event channel, and a sample injected
    // while it is still on its way reaches that listener.
    QObject context;
    // Declared before the subscription, so it outlives the listener that appends to it by
    // reference.
    QVariantList samples;
    toolkit::EventSubscription subscription = toolkit::EventChannel("bootvane/motion_sensors/accelerometer",
                                                                    toolkit::Binding::ensureInitialized().messenger())
                                                  .listen({}, &context,
                                                          [&](const QVariant &sample) { samples.append(sample); });
    EXPECT_TRUE(
        callNative("bootvane/motion_sensors", "inject", QVariantMap{{"x", 1}, {"y", 2}, {"z", 30}}).isSuccess());
    // A successful reply to the injection doesn't show that the sample arrived, as events travel
    // separately; hence a wait of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !samples.isEmpty(); }, 2000));
    EXPECT_EQ(samples.constFirst().toMap().value("z").toDouble(), 30);

    // Bluetooth LE answers from its half, whatever the machine's adapter.
    const auto supported = callNative("bootvane/ble", "isSupported");
    ASSERT_TRUE(supported.isSuccess());
    // Only the type is checked, since true and false are both valid depending on the machine.
    EXPECT_EQ(supported.value.typeId(), QMetaType::Bool);

    // The map view: the first view of its type loads its half, which makes the view.
    std::unique_ptr<QQuickItem> map(toolkit::PlatformViewRegistry::instance().create(
        "bootvane/map_view", toolkit::PlatformViewRegistry::instance().nextViewId(), QVariantMap{}, "test/map"));
    EXPECT_NE(map, nullptr);
    EXPECT_TRUE(mapped("libmap_view_module"));
}
