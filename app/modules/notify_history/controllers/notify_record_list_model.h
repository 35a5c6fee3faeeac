#pragma once

#include "data/models/notification_models.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The cards of the notification history: one row per record, its texts made when the row is
/// read. A first page resets the rows, a next page inserts rows at the end, so loading more
/// leaves the cards already shown (and the scroll position) alone.
class NotifyRecordListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the notification history page")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        /// The card: {time, phone, status, msg}.
        CardRole = Qt::UserRole + 1,
    };

    explicit NotifyRecordListModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int count() const { return int(m_records.size()); }
    [[nodiscard]] const QList<NotifyRecord> &records() const { return m_records; }

    void reset(QList<NotifyRecord> records);
    void append(const QList<NotifyRecord> &records);

    /// The texts of one record's card.
    [[nodiscard]] static QVariantMap card(const NotifyRecord &record);

Q_SIGNALS:
    void countChanged();

private:
    QList<NotifyRecord> m_records;
};

} // namespace app
