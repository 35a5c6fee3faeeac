#pragma once

#include "support/start_fixture.h"

#include "data/models/user_model.h"
#include "modules/home/views/home_view.h"
#include "routes/app_pages.h"
#include "scanner/native/scanner_plugin.h"
#include "scanner/scanner_channel.h"
#include "support/qml_warning_collector.h" // prints QString values in failures
#include "toolkit/application_delegate.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace scanorderstest {

using namespace std::chrono_literals;

/// The app's services against a fake API server, the route table, a page to return to, a
/// logged-in station master of shop 101, and the scanner's native half reading injected frames.
class ScanOrdersFixture : public starttest::StartFixture
{
protected:
    void SetUp() override
    {
        qputenv(plugins::scanner::kSourceVariable, "none");
        static toolkit::ApplicationDelegate *delegate = [] {
            auto *d = new toolkit::ApplicationDelegate;
            ScannerPlugin::registerWithRegistrar(d->registrarForPlugin(QStringLiteral("ScannerPlugin")));
            return d;
        }();
        Q_UNUSED(delegate);
        StartFixture::SetUp();
        app::HttpUtil::setTimingForTesting({300ms, 2000ms, 50ms});
        pagekit::Navigator::instance().setRoutes(app::AppPages::routes());
        pagekit::Navigator::instance().to(pagekit::builder<app::HomeView>());
        frame();
        userService->setCurrentUser(app::UserModel::fromJson(QJsonObject{{"id", 7001},
                                                                         {"name", "王站长"},
                                                                         {"userType", 1},
                                                                         {"token", "t"},
                                                                         {"shopId", 101},
                                                                         {"shopName", "望京配送站"}}));
    }

    /// Answers every request for `path` (any method) with `reply` from now on, replacing an
    /// earlier answer.
    void answer(const QString &path, FakeHttpReply reply)
    {
        if (!answers.contains(path))
            server.route(path, [this, path](const FakeHttpRequest &) { return answers.value(path); });
        answers.insert(path, std::move(reply));
    }

    template <class C>
    C *open(const QString &route, const QVariantMap &arguments = {})
    {
        pagekit::Navigator::instance().toNamed(route, arguments);
        frame();
        return pagekit::Container::instance().find<C>().get();
    }

    static FakeHttpReply envelope(int code, const QJsonObject &data = {}, const QString &msg = {})
    {
        return FakeHttpReply::json(
            QJsonDocument(QJsonObject{{"code", code}, {"msg", msg}, {"data", data}}).toJson(QJsonDocument::Compact));
    }

    /// The form bodies the server received for `path`, each as "key=value&..." in sent order.
    QStringList formsTo(const QString &path) const
    {
        QStringList forms;
        for (const FakeHttpRequest &request : requestsTo(path)) {
            QStringList pairs;
            for (const auto &[key, value] : request.form())
                pairs.append(key + QLatin1Char('=') + value);
            pairs.sort();
            forms.append(pairs.join(QLatin1Char('&')));
        }
        return forms;
    }

    QList<FakeHttpRequest> requestsTo(const QString &path) const
    {
        QList<FakeHttpRequest> found;
        for (const FakeHttpRequest &request : server.requests())
            if (request.path == path)
                found.append(request);
        return found;
    }

    /// The values of form field `key` in the requests the server received for `path`.
    QStringList fieldSentTo(const QString &path, const QString &key) const
    {
        QStringList values;
        for (const FakeHttpRequest &request : server.requests()) {
            if (request.path != path)
                continue;
            for (const auto &[name, value] : request.form())
                if (name == key)
                    values.append(value);
        }
        return values;
    }

    QHash<QString, FakeHttpReply> answers;

    static QString routeOnTop() { return pagekit::Navigator::instance().currentRoute(); }
    /// The top route of any kind: a dialog or sheet when one is open.
    static pagekit::Route *topRoute() { return pagekit::Navigator::instance().topRoute(); }
};

} // namespace scanorderstest

using starttest::kWaitMs;
