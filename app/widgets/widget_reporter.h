#pragma once

#include <QObject>
#include <QPointF>
#include <QtQmlIntegration/qqmlintegration.h>

class QQuickItem;

namespace app {

/// What WidgetReporter.qml reports on a tap: where its child sits in the window and how large
/// the reporter's own box is.
class WidgetReporterGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit WidgetReporterGeometry(QObject *parent = nullptr);

    /// The top-left corner of `child` in window coordinates (the phone's screen), following every
    /// transform and scroll position above it.
    Q_INVOKABLE [[nodiscard]] static QPointF topLeftInWindow(const QQuickItem *child);
};

} // namespace app
