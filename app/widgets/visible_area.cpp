/*
 * Computes which part of an item shows and signals only when that rectangle changes. Choosing an
 * item connects to it and to its whole chain of parents. A move, resize or clip change just
 * recomputes the rectangle, whereas a new parent anywhere in the chain rebuilds the connections,
 * because the chain itself is then different.
 */
#include "visible_area.h"

#include <QQuickWindow>

namespace app {

VisibleArea::VisibleArea(QObject *parent)
    : QObject(parent)
{
}

void VisibleArea::setItem(QQuickItem *item)
{
    if (m_item == item)
        return;
    m_item = item;
    watch();
    Q_EMIT itemChanged();
}

QRectF VisibleArea::visibleRect(const QQuickItem *item)
{
    QRectF rect(0, 0, item->width(), item->height());
    const QQuickItem *windowItem = item->window() ? item->window()->contentItem() : nullptr;
    for (const QQuickItem *ancestor = item->parentItem(); ancestor && !rect.isEmpty();
         ancestor = ancestor->parentItem()) {
        // Each ancestor's box is mapped into the item's coordinates before cutting. For an item at
        // y -30 in a clipping list 50 high, the list covers 30 to 80 of the item. Under rotation
        // the mapped box is a bounding rectangle, so the result can be larger than what shows.
        if (ancestor->clip() || ancestor == windowItem)
            rect &= ancestor->mapRectToItem(item, QRectF(0, 0, ancestor->width(), ancestor->height()));
    }
    // Empty results are reduced to one value, so refresh() does not signal a change between two
    // different empty rectangles.
    return rect.isEmpty() ? QRectF() : rect;
}

void VisibleArea::watch()
{
    // Old connections go first; otherwise ancestors shared by the old and new chains would call
    // refresh() twice.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (m_item) {
        m_connections.append(connect(m_item, &QQuickItem::windowChanged, this, &VisibleArea::refresh));
        for (QQuickItem *item = m_item; item; item = item->parentItem()) {
            for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                                &QQuickItem::heightChanged, &QQuickItem::scaleChanged, &QQuickItem::rotationChanged})
                m_connections.append(connect(item, signal, this, &VisibleArea::refresh));
            m_connections.append(connect(item, &QQuickItem::clipChanged, this, &VisibleArea::refresh));
            m_connections.append(connect(item, &QQuickItem::parentChanged, this, &VisibleArea::watch));
        }
    }
    refresh();
}

void VisibleArea::refresh()
{
    const QRectF rect = m_item ? visibleRect(m_item) : QRectF();
    if (rect == m_rect)
        return;
    m_rect = rect;
    Q_EMIT rectChanged();
}

} // namespace app
