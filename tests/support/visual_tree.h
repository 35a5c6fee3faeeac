#pragma once

#include <QList>
#include <QQuickItem>
#include <QString>

/// The first item named `name` in the visual tree under `in` (delegates are not QObject
/// children, so findChild misses them); null when there is none or `in` is null.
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

/// Every item named `name` in the visual tree under `in`, depth first (none when `in` is null).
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
