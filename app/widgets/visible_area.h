#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The part of an item that can be seen: its rectangle cut by every ancestor that clips (a
/// scrolling list) and by the window, in the item's own coordinates. It follows every move and
/// resize of the item and of its ancestors (a list scrolling moves its content item), so that a
/// view can paint only what shows.
class VisibleArea : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The item watched.
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged)
    /// What of it shows, in its coordinates; an empty rectangle when nothing does.
    Q_PROPERTY(QRectF rect READ rect NOTIFY rectChanged)
public:
    explicit VisibleArea(QObject *parent = nullptr);

    [[nodiscard]] QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item);
    [[nodiscard]] QRectF rect() const { return m_rect; }

    /// `item`'s rectangle cut by its clipping ancestors and by its window's content item.
    [[nodiscard]] static QRectF visibleRect(const QQuickItem *item);

Q_SIGNALS:
    void itemChanged();
    void rectChanged();

private:
    /// Connects to the item and each of its ancestors as they are now, then refreshes.
    void watch();
    void refresh();

    QPointer<QQuickItem> m_item;
    QList<QMetaObject::Connection> m_connections;
    QRectF m_rect;
};

} // namespace app
