#pragma once

#include "data/models/trip_history_models.h"
#include "data/view_models/card_list_model.h"

#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The trip cards of the records page, one row per record: {time, vehicle, statusText,
/// statusColor, stops: [{name, arrive}], distance, duration, speed, consumption}.
class TripRecordListModel : public CardListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the trip records page")
public:
    explicit TripRecordListModel(QObject *parent = nullptr);

    [[nodiscard]] int count() const override { return int(m_records.size()); }
    [[nodiscard]] const QList<Record> &records() const { return m_records; }

    void reset(QList<Record> records) { resetRows(m_records, std::move(records)); }
    void append(const QList<Record> &records) { appendRows(m_records, records); }

    /// The texts of one record's card.
    [[nodiscard]] static QVariantMap card(const Record &record);

protected:
    [[nodiscard]] QVariant cardAt(int row) const override { return card(m_records.at(row)); }

private:
    QList<Record> m_records;
};

} // namespace app
