#include "modules/notify_history/controllers/notify_record_list_model.h"

#include "utils/date_util.h"

namespace app {

NotifyRecordListModel::NotifyRecordListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int NotifyRecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

QVariant NotifyRecordListModel::data(const QModelIndex &index, int role) const
{
    if (role != CardRole || !index.isValid() || index.row() >= m_records.size())
        return {};
    return card(m_records.at(index.row()));
}

QHash<int, QByteArray> NotifyRecordListModel::roleNames() const
{
    return {{CardRole, "record"}};
}

void NotifyRecordListModel::reset(QList<NotifyRecord> records)
{
    beginResetModel();
    m_records = std::move(records);
    endResetModel();
    Q_EMIT countChanged();
}

void NotifyRecordListModel::append(const QList<NotifyRecord> &records)
{
    if (records.isEmpty())
        return;
    beginInsertRows({}, int(m_records.size()), int(m_records.size() + records.size() - 1));
    m_records.append(records);
    endInsertRows();
    Q_EMIT countChanged();
}

QVariantMap NotifyRecordListModel::card(const NotifyRecord &record)
{
    return {{QStringLiteral("time"), DateUtil::formatDateMs(record.createTime.value_or(0) * 1000)},
            {QStringLiteral("phone"), record.phone.value_or(QString())},
            {QStringLiteral("status"), record.notifyStatusText.value_or(QString())},
            {QStringLiteral("msg"), record.msg.value_or(QString())}};
}

} // namespace app
