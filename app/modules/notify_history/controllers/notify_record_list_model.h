#pragma once

#include "data/models/notification_models.h"
#include "data/view_models/card_list_model.h"

#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The cards of the notification history, one row per record: {time, phone, status, msg}.
class NotifyRecordListModel : public CardListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the notification history page")
public:
    explicit NotifyRecordListModel(QObject *parent = nullptr);

    [[nodiscard]] int count() const override { return int(m_records.size()); }
    [[nodiscard]] const QList<NotifyRecord> &records() const { return m_records; }

    void reset(QList<NotifyRecord> records) { resetRows(m_records, std::move(records)); }
    void append(const QList<NotifyRecord> &records) { appendRows(m_records, records); }

    /// The texts of one record's card.
    [[nodiscard]] static QVariantMap card(const NotifyRecord &record);

protected:
    [[nodiscard]] QVariant cardAt(int row) const override { return card(m_records.at(row)); }

private:
    QList<NotifyRecord> m_records;
};

} // namespace app
