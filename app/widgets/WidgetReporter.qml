// A tap detector around its child (the detail pages' role button): each tap reports the
// child's top-left corner in window coordinates and the reporter's own size, once.
import QtQuick
import App

Item {
    id: root

    /// The element watched; the first child given.
    default property alias content: holder.data

    signal reported(point topLeft, size reporterSize)

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder

        anchors.fill: parent
    }

    TapHandler {
        onTapped: {
            const child = holder.children.length > 0 ? holder.children[0] : holder;
            root.reported(WidgetReporterGeometry.topLeftInWindow(child), Qt.size(root.width, root.height));
        }
    }
}
