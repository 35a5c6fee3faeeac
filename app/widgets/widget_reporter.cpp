/*
 * Maps an item's own origin to scene coordinates, giving (0, 0) for a null item.
 */
#include "widget_reporter.h"

#include <QQuickItem>

namespace app {

WidgetReporterGeometry::WidgetReporterGeometry(QObject *parent)
    : QObject(parent)
{
}

QPointF WidgetReporterGeometry::topLeftInWindow(const QQuickItem *child)
{
    return child ? child->mapToScene(QPointF(0, 0)) : QPointF();
}

} // namespace app
