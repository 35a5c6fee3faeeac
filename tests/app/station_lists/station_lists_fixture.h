#pragma once

#include "support/push_links_fixture.h"

#include "modules/common/station_list_controller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace stationlists {

using namespace pushlinks;

/// A list reply: {"code": 0, "data": {onlineCount, offlineCount, key: entries}}.
inline QByteArray listReply(const QString &key, const QJsonArray &entries, int online, int offline)
{
    const QJsonObject data{{"onlineCount", online}, {"offlineCount", offline}, {key, entries}};
    return QJsonDocument(QJsonObject{{"code", 0}, {"data", data}}).toJson(QJsonDocument::Compact);
}

/// An entry with `id`, `name` and, unless null, `workingState`.
inline QJsonObject entry(int id, const QJsonValue &state, const QString &name = {})
{
    QJsonObject o{{"id", id}, {"name", name.isEmpty() ? QStringLiteral("n%1").arg(id) : name}};
    if (!state.isNull())
        o.insert("workingState", state);
    return o;
}

/// The station lists' services against a fake API server.
class StationListsFixture : public PushLinksFixture
{
protected:
    void SetUp() override
    {
        PushLinksFixture::SetUp();
        app::HttpUtil::setTimingForTesting({kConnectTimeout, 2s, kRetryDelay});
    }

    /// The "status" form field of every request to `path`, in order.
    QStringList statusesSentTo(const QString &path) const
    {
        QStringList out;
        for (const FakeHttpRequest &request : requestsTo(path)) {
            for (const auto &[key, value] : request.form()) {
                if (key == QLatin1String("status"))
                    out.append(value);
            }
        }
        return out;
    }
};

} // namespace stationlists
