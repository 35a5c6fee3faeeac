#pragma once

#include "support/net_fixture.h"
#include "support/qstring_printer.h"

#include "flows/link_handler.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/plugin_registry.h"

#include <QSignalSpy>

namespace pushlinks {

using namespace nettest;

/// Native halves of the Bluetooth adapter check and the URL launcher, answering as told and
/// recording what the app opened.
struct FakeDevice
{
    bool bleSupported = true;
    QString adapterState = QStringLiteral("on");
    QStringList launched;
    int canLaunchQuestions = 0;

    void install()
    {
        auto &platform = toolkit::Binding::ensureInitialized().platformMessenger();
        toolkit::MethodChannel("bootvane/ble", platform)
            .setMethodCallHandler([this](const toolkit::MethodCall &call, const toolkit::MethodResultSender &r) {
                if (call.method == QLatin1String("isSupported"))
                    r.success(bleSupported);
                else if (call.method == QLatin1String("adapterState"))
                    r.success(adapterState);
                else
                    r.notImplemented();
            });
        toolkit::MethodChannel("bootvane/url_launcher", platform)
            .setMethodCallHandler([this](const toolkit::MethodCall &call, const toolkit::MethodResultSender &r) {
                const QString url = call.arguments.toMap().value("url").toString();
                if (call.method == QLatin1String("canLaunch")) {
                    ++canLaunchQuestions;
                    r.success(true);
                } else if (call.method == QLatin1String("launch")) {
                    launched.append(url);
                    r.success(true);
                } else {
                    r.notImplemented();
                }
            });
    }
};

/// The app against a fake API server, with fake Bluetooth and URL launcher halves and a short
/// settle wait before the adapter check.
class PushLinksFixture : public NetFixture
{
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        device.install();
        app::LinkHandler::setSettleWaitForTesting(std::chrono::milliseconds(10));
        pagekit::Navigator::instance().reset();
    }

    void TearDown() override
    {
        app::LinkHandler::setSettleWaitForTesting(std::chrono::milliseconds(-1));
        NetFixture::TearDown();
    }

    /// Answers every request for `path` with `reply` from now on (replacing an earlier answer).
    void answer(const QString &path, FakeHttpReply reply)
    {
        if (!answers.contains(path))
            server.route(path, [this, path](const FakeHttpRequest &) { return answers.value(path); });
        answers.insert(path, std::move(reply));
    }

    /// Requests the server received for `path`.
    QList<FakeHttpRequest> requestsTo(const QString &path) const
    {
        QList<FakeHttpRequest> found;
        for (const FakeHttpRequest &request : server.requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }

    /// Calls a method of a native half from the app's side and waits for the answer.
    static toolkit::MethodResult callNative(const QString &channel, const QString &method,
                                            const QVariant &arguments = {})
    {
        std::optional<toolkit::MethodResult> result;
        QObject context;
        toolkit::MethodChannel(channel, toolkit::Binding::ensureInitialized().messenger())
            .invokeMethod(method, arguments, &context, [&](const toolkit::MethodResult &r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs));
        return result.value_or(toolkit::MethodResult::error("timeout"));
    }

    FakeDevice device;
    QHash<QString, FakeHttpReply> answers;
};

} // namespace pushlinks
