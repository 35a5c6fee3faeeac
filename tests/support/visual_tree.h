#pragma once

// Finding a shown page's items by their objectName, for every test that reads or taps QML.
//
// One rule for the root: a search covers the items UNDER the item it is given, never that item
// itself (as QObject::findChild). A null root finds nothing. An item that may be deleted while a
// test runs (a page that a log-out or a back removes) is held in a QPointer: it reads as null once
// the item is gone, so a search under it finds nothing instead of walking freed memory.
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QString>

/// The first item named `name` under `in`, depth first in the visual tree (delegates of lists and
/// repeaters are not QObject children, so findChild misses them); null when there is none or
/// `in` is null.
inline QQuickItem *findItem(QQuickItem *in, const QString &name)
{
    if (!in)
        return nullptr;
    for (QQuickItem *child : in->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

/// Every item named `name` under `in`, depth first (none when `in` is null).
inline QList<QQuickItem *> findAllItems(QQuickItem *in, const QString &name)
{
    QList<QQuickItem *> found;
    if (!in)
        return found;
    for (QQuickItem *child : in->childItems()) {
        if (child->objectName() == name)
            found.append(child);
        found.append(findAllItems(child, name));
    }
    return found;
}

/// The item named `name` under `item`: a QObject child (an item not yet parented into the
/// visual tree, such as a popup's content), else one in the visual tree; null when there is none.
inline QQuickItem *pageChild(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (auto *child = item->findChild<QQuickItem *>(name))
        return child;
    return findItem(item, name);
}
