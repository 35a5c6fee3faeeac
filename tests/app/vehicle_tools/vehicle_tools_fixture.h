#pragma once

#include "support/start_fixture.h"

#include "data/models/user_model.h"
#include "data/models/vehicle_models.h"
#include "modules/home/views/home_view.h"
#include "routes/app_pages.h"
#include "support/qml_warning_collector.h" // prints QString values in failures

#include <QJsonDocument>
#include <QJsonObject>

namespace vehicletoolstest {

using namespace std::chrono_literals;


/// The app's services against a fake API server, the route table in place, a page to return to
/// and a logged-in vehicle manager of "望京配送站".
class VehicleToolsFixture : public starttest::StartFixture
{
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        // Replies may be delayed on purpose by up to a second.
        app::HttpUtil::setTimingForTesting({300ms, 2000ms, 50ms});
        pagekit::Navigator::instance().setRoutes(app::AppPages::routes());
        // A page under the tools, as the vehicle page or the statistics tab is.
        pagekit::Navigator::instance().to(pagekit::builder<app::HomeView>());
        frame();
        userService->setCurrentUser(app::UserModel::fromJson(QJsonObject{{"id", 7002},
                                                                         {"name", "李车管"},
                                                                         {"userType", 7},
                                                                         {"token", "t"},
                                                                         {"shopId", 101},
                                                                         {"shopName", "望京配送站"}}));
    }

    /// A vehicle as the vehicle page passes it.
    static app::VehicleModel vehicle(qint64 id, const QString &name, const QJsonValue &pwd = QJsonValue::Undefined)
    {
        QJsonObject json{{"id", id}, {"name", name}};
        if (!pwd.isUndefined())
            json.insert("pwd", pwd);
        return app::VehicleModel::fromJson(json);
    }

    static QVariantMap vehicleArgs(const app::VehicleModel &vehicle)
    {
        return {{QStringLiteral("vehicle"), QVariant::fromValue(vehicle)}};
    }

    /// Pushes the page named `route` with `arguments` as its opener does and returns its controller.
    template <class C>
    C *open(const QString &route, const QVariantMap &arguments = {})
    {
        pagekit::Navigator::instance().toNamed(route, arguments);
        frame();
        return pagekit::Container::instance().find<C>().get();
    }

    /// The reply envelope {"code": code, "msg": msg, "data": data}.
    static FakeHttpReply envelope(int code, const QJsonObject &data = {}, const QString &msg = {})
    {
        return FakeHttpReply::json(
            QJsonDocument(QJsonObject{{"code", code}, {"msg", msg}, {"data", data}}).toJson(QJsonDocument::Compact));
    }

    static inline const QString kBaseRoute = QStringLiteral("/HomeView");

    static QString routeOnTop() { return pagekit::Navigator::instance().currentRoute(); }
};

} // namespace vehicletoolstest

using starttest::kWaitMs;
