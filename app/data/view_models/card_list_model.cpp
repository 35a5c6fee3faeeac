/*
 * Serves a list model with a single role: data checks the role and row, then asks the subclass's
 * cardAt for the card.
 */
#include "data/view_models/card_list_model.h"

namespace app {

CardListModel::CardListModel(QByteArray roleName, QObject *parent)
    : QAbstractListModel(parent)
    , m_roleName(std::move(roleName))
{
}

int CardListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : count();
}

QVariant CardListModel::data(const QModelIndex &index, int role) const
{
    if (role != CardRole || !index.isValid() || index.row() >= count())
        return {};
    return cardAt(index.row());
}

QHash<int, QByteArray> CardListModel::roleNames() const
{
    return {{CardRole, m_roleName}};
}

} // namespace app
