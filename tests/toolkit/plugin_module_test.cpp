#include "toolkit/binary_messenger.h"
#include "toolkit/method_channel.h"
#include "toolkit/platform_views.h"
#include "toolkit/plugin_module.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace toolkit;

namespace {

/// The two sides of the channels, and how often the stand-in module's entry ran.
struct PluginModules : ::testing::Test
{
    QObject owner;
    BinaryMessenger *app = nullptr;
    BinaryMessenger *platform = nullptr;
    void SetUp() override
    {
        std::tie(app, platform) = BinaryMessenger::createPair(&owner);
        qunsetenv("FIXTURE_LAZY_PLUGIN_LOADS");
    }
    static int loads() { return qEnvironmentVariableIntValue("FIXTURE_LAZY_PLUGIN_LOADS"); }

    /// Sends every call at once, before any is delivered, and waits for all answers.
    QList<MethodResult> callAll(const QString &channel, const QStringList &methods)
    {
        QList<std::optional<MethodResult>> results(methods.size());
        for (int i = 0; i < methods.size(); ++i)
            MethodChannel(channel, *app).invokeMethod(methods.at(i), {}, &owner, [&results, i](const MethodResult &r) {
                results[i] = r;
            });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return std::all_of(results.cbegin(), results.cend(), [](const auto &r) { return r.has_value(); }); },
            2000));
        QList<MethodResult> answered;
        for (const auto &r : results)
            answered.append(r.value_or(MethodResult::error("timeout")));
        return answered;
    }
};

QStringList values(const QList<MethodResult> &results)
{
    QStringList out;
    for (const MethodResult &r : results)
        out.append(r.isSuccess() ? r.value.toString() : QStringLiteral("not answered"));
    return out;
}

} // namespace

// Runs first in this file: the stand-in's view type is still unknown to the process-wide registry.
TEST_F(PluginModules, TheFirstViewOrMessageLoadsTheModuleOnceAndItAnswersFromThen)
{
    PluginRegistrar registrar(QStringLiteral("LazyPlugin"), platform);
    ASSERT_TRUE(registerPluginModule(&registrar, {"fixture_lazy_plugin", {"test/lazy"}, {"test/lazy_view"}}));
    QTest::qWait(10);
    EXPECT_EQ(loads(), 0) << "registering must not load the module";
    EXPECT_TRUE(PlatformViewRegistry::instance().hasViewType("test/lazy_view"));

    std::unique_ptr<QQuickItem> view(PlatformViewRegistry::instance().create("test/lazy_view", 1, {}, "c"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), "lazyView");
    EXPECT_EQ(loads(), 1);

    EXPECT_EQ(values(callAll("test/lazy", {"a", "b"})), (QStringList{"a 1", "b 2"}));
    std::unique_ptr<QQuickItem> second(PlatformViewRegistry::instance().create("test/lazy_view", 2, {}, "c"));
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(loads(), 1);
}

TEST_F(PluginModules, MessagesSentBeforeTheLoadAllReachTheModuleInTheirOrder)
{
    PluginRegistrar registrar(QStringLiteral("LazyPlugin"), platform);
    registerPluginModule(&registrar, {"fixture_lazy_plugin", {"test/lazy", "test/lazy_unused"}, {}});
    // The first loads the module, the others are already on their way to the stand-in handler.
    EXPECT_EQ(values(callAll("test/lazy", {"a", "b", "c"})), (QStringList{"a 1", "b 2", "c 3"}));
    EXPECT_EQ(loads(), 1);
    // A channel the module named but did not take answers as one without a handler.
    EXPECT_TRUE(callAll("test/lazy_unused", {"x"}).constFirst().isNotImplemented());
    EXPECT_EQ(loads(), 1);
}

TEST_F(PluginModules, AModuleThatCannotLoadOrWhoseRegistrarIsGoneAnswersAsAChannelWithoutHandler)
{
    PluginRegistrar registrar(QStringLiteral("Missing"), platform);
    registerPluginModule(&registrar, {"no_such_module", {"test/missing"}, {"test/missing_view"}});
    const auto missing = callAll("test/missing", {"a", "b"});
    EXPECT_TRUE(missing.at(0).isNotImplemented());
    EXPECT_TRUE(missing.at(1).isNotImplemented());
    EXPECT_EQ(PlatformViewRegistry::instance().create("test/missing_view", 3, {}, "c"), nullptr);

    {
        PluginRegistrar gone(QStringLiteral("Gone"), platform);
        registerPluginModule(&gone, {"fixture_lazy_plugin", {"test/gone"}, {}});
    }
    EXPECT_TRUE(callAll("test/gone", {"a"}).constFirst().isNotImplemented());
    EXPECT_EQ(loads(), 0);
}
