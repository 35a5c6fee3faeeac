#pragma once

#include "data/models/trip_history_models.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The trip cards of the records page: one row per record, its card texts made when the row is
/// read. A first page resets the rows, a next page inserts rows at the end, so loading more
/// leaves the cards already shown (and the scroll position) alone.
class TripRecordListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the trip records page")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        /// The card: {time, vehicle, statusText, statusColor, stops: [{name, arrive}], distance,
        /// duration, speed, consumption}.
        CardRole = Qt::UserRole + 1,
    };

    explicit TripRecordListModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int count() const { return int(m_records.size()); }
    [[nodiscard]] const QList<Record> &records() const { return m_records; }

    void reset(QList<Record> records);
    void append(const QList<Record> &records);

    /// The texts of one record's card.
    [[nodiscard]] static QVariantMap card(const Record &record);

Q_SIGNALS:
    void countChanged();

private:
    QList<Record> m_records;
};

} // namespace app
