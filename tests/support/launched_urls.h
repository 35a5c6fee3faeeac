/*
 * Asks over the URL launcher's method channel which URLs were opened, and turns the asynchronous
 * answer into a plain return value by running the event loop until the handler has filled the
 * list.
 */
#pragma once

#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "url_launcher/url_launcher_channel.h"

#include <QObject>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <gtest/gtest.h>

namespace testing_support {

/// The URLs the URL launcher stand-in was asked to open so far, oldest first.
inline QStringList launchedUrls(int waitMs = 5000)
{
    QStringList urls;
    bool answered = false;
    QObject context;
    toolkit::MethodChannel(plugins::url_launcher::kChannel, toolkit::Binding::ensureInitialized().messenger())
        .invokeMethod("launchedUrls", {}, &context, [&](const toolkit::MethodResult &result) {
            for (const QVariant &url : result.value.toList())
                urls.append(url.toString());
            answered = true;
        });
    // A time-out fails the test but still returns, with an empty list.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, waitMs));
    return urls;
}

} // namespace testing_support
