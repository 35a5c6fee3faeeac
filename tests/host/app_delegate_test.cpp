#include "app_delegate.h"

#include "toolkit/application_delegate.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

/// Stops before the toolkit's own launch and remembers what was registered by then.
class ProbeDelegate : public AppDelegate
{
public:
    bool baseResult = true;
    int baseCalls = 0;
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

const QStringList kExpectedKeys{
    "MapViewPlugin",      "LinksPlugin",       "RtcVideoPlugin",     "ConnectivityPlugin",
    "DeviceInfoPlugin",   "BlePlugin",         "SoundPlugin",        "StatusBarPlugin",
    "ToastPlugin",        "PhotoSaverPlugin",  "GeolocationPlugin",  "LockScreenPlugin",
    "PushPlugin",         "MessageBridgePlugin", "ScannerPlugin",    "PackageInfoPlugin",
    "PathProviderPlugin", "PermissionsPlugin", "MotionSensorsPlugin", "PreferencesPlugin",
    "SqlitePlugin",       "UrlLauncherPlugin", "VibrationPlugin",    "WakeLockPlugin"};

toolkit::MethodResult callNative(const QString &channel, const QString &method, const QVariant &args = {})
{
    std::optional<toolkit::MethodResult> result;
    QObject context;
    toolkit::MethodChannel(channel, toolkit::Binding::ensureInitialized().messenger())
        .invokeMethod(method, args, &context, [&](const toolkit::MethodResult &r) { result = r; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 2000));
    return result.value_or(toolkit::MethodResult::error("timeout"));
}

} // namespace

TEST(AppDelegate, RegistersThe24PluginsInOrderBeforeTheBaseLaunchAndPassesItsResultThrough)
{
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
    for (QWindow *window : {&main, &other, static_cast<QWindow *>(nullptr)}) {
        const int mask = delegate.supportedInterfaceOrientationsForWindow(qGuiApp, window);
        EXPECT_EQ(mask, 26);
        EXPECT_EQ(mask & toolkit::PortraitDown, 0);
    }
}

TEST(AppDelegate, AKeyAskedForTwiceIsReportedNotMerged)
{
    ProbeDelegate delegate;
    EXPECT_NE(delegate.registrarForPlugin("X"), nullptr);
    EXPECT_EQ(delegate.registrarForPlugin("X"), nullptr);
    EXPECT_EQ(delegate.duplicateKeys(), QStringList{"X"});
    EXPECT_EQ(delegate.registeredPluginKeys(), QStringList{"X"});
}

TEST(AppDelegate, DelegateIsCreatedFromItsClassName)
{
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
    EXPECT_TRUE(callNative("message_bridge", "setLoginInfo", QVariantMap{{"uid", "7"}, {"token", "t"}}).isSuccess());
    EXPECT_TRUE(callNative("message_bridge", "hasLoginInfo").value.toBool());

    callNative("bootvane/vibration", "vibrate", QVariantMap{{"duration", 50}});
    const QVariantList calls = callNative("bootvane/vibration", "recordedCalls").value.toList();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.at(0).toMap().value("method").toString(), "vibrate");

    EXPECT_TRUE(callNative("bootvane/map_view", "anything").isNotImplemented());
    EXPECT_TRUE(callNative("bootvane/scanner", "scan").isNotImplemented());
}
