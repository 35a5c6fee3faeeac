/*
 * Turns notification records into the text maps shown on the cards, substituting empty texts for
 * absent fields.
 */
#include "modules/notify_history/controllers/notify_record_list_model.h"

#include "utils/date_util.h"

namespace app {

NotifyRecordListModel::NotifyRecordListModel(QObject *parent)
    : CardListModel("record", parent)
{
}

QVariantMap NotifyRecordListModel::card(const NotifyRecord &record)
{
    // createTime is in seconds and the formatter takes milliseconds: 1700000000 becomes
    // 1700000000000. An absent time is formatted as 0, the epoch.
    return {{QStringLiteral("time"), DateUtil::formatDateMs(record.createTime.value_or(0) * 1000)},
            {QStringLiteral("phone"), record.phone.value_or(QString())},
            {QStringLiteral("status"), record.notifyStatusText.value_or(QString())},
            {QStringLiteral("msg"), record.msg.value_or(QString())}};
}

} // namespace app
