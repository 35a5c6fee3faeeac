/*
 * Builds a page's item in the holder's QML engine and shows it inside the holder.
 */
#include "widgets/tab_pages.h"

#include "pagekit/view.h"

#include <QQmlEngine>
#include <QQuickItem>

namespace app {

QQuickItem *mountTabPage(pagekit::View *view, QQuickItem *holder)
{
    QQmlEngine *engine = holder ? qmlEngine(holder) : nullptr;
    if (!view || !engine)
        return nullptr;
    QQuickItem *item = view->build(engine);
    // Sets the visual parent, not the QObject owner.
    if (item)
        item->setParentItem(holder);
    return item;
}

} // namespace app
