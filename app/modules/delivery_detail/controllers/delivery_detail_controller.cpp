/*
 * Loads the event log of one order when the page opens and turns it into rows for QML. onInit
 * takes the order from the route arguments and posts its id; a successful reply replaces the
 * stored logs and emits logsChanged, the notify signal of entries, so the rows are built again
 * from the new list.
 */
#include "modules/delivery_detail/controllers/delivery_detail_controller.h"

#include "pagekit/navigator.h"
#include "utils/date_util.h"
#include "utils/http_util.h"

#include <QJsonObject>

namespace app {

void DeliveryDetailController::onInit()
{
    m_model = pagekit::Navigator::instance().arguments().value(QStringLiteral("model")).value<TaskModel>();
    fetchData();
}

void DeliveryDetailController::fetchData()
{
    QVariantMap body;
    // An order without an id still sends the request, just with an empty body.
    if (m_model.id)
        body.insert(QStringLiteral("orderId"), *m_model.id);
    HttpUtil::create()->post(kLogsPath, body, this,
                             [this](const HttpUtil::Reply &reply) {
                                 // A failed reply leaves the earlier logs in place and emits
                                 // nothing.
                                 if (!HttpUtil::succeeded(reply))
                                     return;
                                 QList<DeliveryLog> logs;
                                 for (const QJsonValue &entry : reply->value(QStringLiteral("orderLogs")).toArray())
                                     logs.append(DeliveryLog::fromJson(entry.toObject()));
                                 m_logs = logs;
                                 Q_EMIT logsChanged();
                             },
                             {.useLoading = true});
}

QVariantList DeliveryDetailController::entries() const
{
    QVariantList list;
    for (const DeliveryLog &log : m_logs) {
        // The timestamp is scaled by 1000 for formatDateMs, so 1700000000 is passed as
        // 1700000000000.
        list.append(QVariantMap{
            {QStringLiteral("typeName"), log.typeName.value_or(QString())},
            {QStringLiteral("time"), log.timestamp ? DateUtil::formatDateMs(*log.timestamp * 1000) : QString()},
            {QStringLiteral("message"), log.message.value_or(QString())}});
    }
    return list;
}

void DeliveryDetailController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
