#pragma once

#include "vibration/native/vibration_plugin.h"
#include "vibration/vibration_channel.h"

#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "toolkit/plugin_registry.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

/// A fresh native half of the vibration plugin on this process's channel, with what it answers
/// to hasVibrator and the calls it has recorded.
class VibrationStandIn
{
public:
    explicit VibrationStandIn(bool hasVibrator)
        : m_registrar(QStringLiteral("VibrationPlugin"), &toolkit::Binding::ensureInitialized().platformMessenger())
    {
        VibrationPlugin::registerWithRegistrar(&m_registrar);
        call(plugins::vibration::kSetHasVibrator, QVariantMap{{QStringLiteral("present"), hasVibrator}});
    }

    /// How many heavy impacts have arrived so far (waits for the calls sent before).
    int heavyImpacts()
    {
        int count = 0;
        for (const QVariant &entry : call(plugins::vibration::kRecordedCalls).toList()) {
            if (entry.toMap().value(QStringLiteral("method")).toString()
                == QLatin1String(plugins::vibration::kHeavyImpact))
                ++count;
        }
        return count;
    }

private:
    QVariant call(const char *method, const QVariant &arguments = {})
    {
        std::optional<QVariant> answer;
        QObject context;
        toolkit::MethodChannel(QString::fromLatin1(plugins::vibration::kChannel),
                               toolkit::Binding::ensureInitialized().messenger())
            .invokeMethod(QString::fromLatin1(method), arguments, &context,
                          [&](const toolkit::MethodResult &result) { answer = result.value; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 2000)) << method;
        return answer.value_or(QVariant());
    }

    toolkit::PluginRegistrar m_registrar;
};
