pragma ComponentBehavior: Bound
import QtQuick

// A filled box whose top corners, bottom corners or both are rounded.
Item {
    id: root

    property color color: "white"
    property real radius: 0
    property bool roundTop: true
    property bool roundBottom: true

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.color
    }
    Rectangle {
        // Squares off the top corners.
        visible: !root.roundTop && root.radius > 0
        width: parent.width
        height: Math.min(root.radius, parent.height)
        color: root.color
    }
    Rectangle {
        // Squares off the bottom corners.
        visible: !root.roundBottom && root.radius > 0
        width: parent.width
        height: Math.min(root.radius, parent.height)
        y: parent.height - height
        color: root.color
    }
}
