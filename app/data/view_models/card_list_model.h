#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace app {

/// A list of cards, one row per record, whose texts are made when a row is read. A first page
/// resets the rows and a next page inserts rows at the end, so loading more leaves the cards
/// already shown (and the list's scroll position) alone. A page's model keeps its own records
/// and says how one record's card reads.
class CardListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        /// One record's card, under the role name the page's model gives.
        CardRole = Qt::UserRole + 1,
    };

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] virtual int count() const = 0;

Q_SIGNALS:
    void countChanged();

protected:
    CardListModel(QByteArray roleName, QObject *parent);

    /// The card of row `row` (a valid row).
    [[nodiscard]] virtual QVariant cardAt(int row) const = 0;

    template <typename T>
    void resetRows(QList<T> &rows, QList<T> records)
    {
        beginResetModel();
        rows = std::move(records);
        endResetModel();
        Q_EMIT countChanged();
    }

    template <typename T>
    void appendRows(QList<T> &rows, const QList<T> &records)
    {
        if (records.isEmpty())
            return;
        beginInsertRows({}, int(rows.size()), int(rows.size() + records.size() - 1));
        rows.append(records);
        endInsertRows();
        Q_EMIT countChanged();
    }

private:
    const QByteArray m_roleName;
};

} // namespace app
