#pragma once

#include "../vehicle_tools/vehicle_tools_fixture.h"

#include "data/models/people_models.h"
#include "utils/common_util.h"
#include "utils/overlay_state.h"

#include <QJsonArray>

namespace communitiestest {

using namespace std::chrono_literals;

/// The community pages against a fake API server, with the route table in place.
class CommunitiesFixture : public vehicletoolstest::VehicleToolsFixture
{
protected:
    /// A butler as the butler detail passes it.
    static app::RiderModelPtr butler(qint64 id, const QJsonValue &name)
    {
        QJsonObject json{{"id", id}, {"userType", 3}, {"workingState", 1}};
        if (!name.isUndefined())
            json.insert("name", name);
        return std::make_shared<app::RiderModel>(app::RiderModel::fromJson(json));
    }

    static QVariantMap butlerArgs(const app::RiderModelPtr &butler)
    {
        return {{QStringLiteral("butler"), QVariant::fromValue(butler)}};
    }

    /// {id, name} entries for ids from..to (names "社区<id>").
    static QJsonArray communities(std::initializer_list<int> ids)
    {
        QJsonArray out;
        for (int id : ids)
            out.append(QJsonObject{{"id", id}, {"name", QStringLiteral("社区%1").arg(id)}});
        return out;
    }

    /// The form fields of the requests that reached `path`, oldest first.
    QList<QMap<QString, QString>> formsOf(const QString &path) const
    {
        QList<QMap<QString, QString>> out;
        for (const FakeHttpRequest &request : server.requests()) {
            if (request.path != path)
                continue;
            QMap<QString, QString> fields;
            for (const auto &[key, value] : request.form())
                fields.insert(key, value);
            out.append(fields);
        }
        return out;
    }

    [[nodiscard]] qsizetype countOf(const QString &path) const { return formsOf(path).size(); }

    /// Waits until the loading overlay is gone and the replies so far have been handled.
    static void settle()
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, starttest::kWaitMs));
        QTest::qWait(30);
    }
};

} // namespace communitiestest
