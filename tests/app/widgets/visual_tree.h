#pragma once

#include <QList>
#include <QQuickItem>
#include <QString>

/// The first item named `name` in the visual tree under `in` (delegates are not QObject
/// children, so findChild misses them).
inline QQuickItem *findItem(QQuickItem *in, const QString &name)
{
    for (QQuickItem *child : in->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

/// Every item named `name` in the visual tree under `in`, depth first.
inline QList<QQuickItem *> findAllItems(QQuickItem *in, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : in->childItems()) {
        if (child->objectName() == name)
            found.append(child);
        found.append(findAllItems(child, name));
    }
    return found;
}
