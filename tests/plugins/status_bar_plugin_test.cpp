/*
 * Checks the status bar client and its native half together over the real method channel. The
 * first test registers the plugin, sends four style calls and then asks the plugin, through its
 * recordedCalls method, what arrived and in what order. The second removes the channel's handler
 * and expects the client to report an error. Both wait by running the event loop, since replies
 * come back asynchronously.
 */
#include "status_bar/client/status_bar.h"
#include "status_bar/native/status_bar_plugin.h"
#include "status_bar/status_bar_channel.h"

#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "toolkit/plugin_registry.h"

#include <QTest>
#include <gtest/gtest.h>

#include <optional>

using plugins::StatusBar;

namespace {

// An answer that stays away for 2 seconds fails the test and gives an empty list, so the caller's
// size check stops it before any entry is read.
QVariantList recordedCalls()
{
    std::optional<QVariantList> calls;
    QObject context;
    toolkit::MethodChannel(QString::fromLatin1(plugins::status_bar::kChannel),
                           toolkit::Binding::ensureInitialized().messenger())
        .invokeMethod(QStringLiteral("recordedCalls"), {}, &context,
                      [&](const toolkit::MethodResult &result) { calls = result.value.toList(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls.has_value(); }, 2000));
    return calls.value_or(QVariantList());
}

} // namespace

TEST(StatusBarPlugin, RecordsEachStyleCallTheClientSendsAndAcknowledgesIt)
{
    toolkit::PluginRegistrar registrar(QStringLiteral("StatusBarPlugin"),
                                       &toolkit::Binding::ensureInitialized().platformMessenger());
    StatusBarPlugin::registerWithRegistrar(&registrar);

    QStringList errors;
    QObject context;
    const auto done = [&](const QString &error) { errors.append(error); };
    StatusBar::setStyle(StatusBar::Style::Light, &context, done);
    StatusBar::setNavigationBarColor(QColor(0xFF, 0xFF, 0xFF), true, &context, done);
    StatusBar::setStatusBarWhiteForeground(false, &context, done);
    StatusBar::setStyle(StatusBar::Style::Dark); // fire and forget
    // Only three calls pass a callback, so three entries are all that can come; the fourth call is
    // seen only through recordedCalls().
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors.size() == 3; }, 2000));
    EXPECT_EQ(errors, QStringList({"", "", ""}));

    const QVariantList calls = recordedCalls();
    ASSERT_EQ(calls.size(), 4);
    const auto call = [&](int i) { return calls.at(i).toMap(); };
    EXPECT_EQ(call(0).value("method").toString(), "setStyle");
    EXPECT_EQ(call(0).value("arguments").toMap().value("style").toString(), "light");
    EXPECT_EQ(call(1).value("method").toString(), "setNavigationBarColor");
    // Opaque white is 0xFFFFFFFF, or 4294967295, too large for a signed 32-bit int, hence the
    // 64-bit read.
    EXPECT_EQ(call(1).value("arguments").toMap().value("color").toLongLong(), 0xFFFFFFFFLL);
    EXPECT_TRUE(call(1).value("arguments").toMap().value("animated").toBool());
    EXPECT_EQ(call(2).value("method").toString(), "setStatusBarWhiteForeground");
    EXPECT_FALSE(call(2).value("arguments").toMap().value("white").toBool());
    EXPECT_EQ(call(3).value("arguments").toMap().value("style").toString(), "dark");
}

TEST(StatusBarPlugin, ClientReportsAMissingNativeHalf)
{
    toolkit::MethodChannel(QString::fromLatin1(plugins::status_bar::kChannel),
                           toolkit::Binding::ensureInitialized().platformMessenger())
        .setMethodCallHandler({});
    // The optional tells no answer yet apart from an answer with an empty text, which would mean
    // success.
    std::optional<QString> error;
    QObject context;
    StatusBar::setStyle(StatusBar::Style::Dark, &context, [&](const QString &e) { error = e; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return error.has_value(); }, 2000));
    EXPECT_FALSE(error->isEmpty());
}
