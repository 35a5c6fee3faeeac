import QtQuick

import App
// The leg the vehicle is driving: a green bar that a grey bar covers from the top, growing
// from nothing to full height in one second, again and again while it is shown.
Item {
    id: root

    property real unit: 1

    width: 2.5
    height: 19.5 * root.unit

    Rectangle {
        anchors.fill: parent
        color: AppTheme.green
    }
    Rectangle {
        id: cover

        objectName: "cover"
        width: parent.width
        color: AppTheme.coverGrey

        NumberAnimation on height {
            from: 0
            to: root.height
            duration: 1000
            loops: Animation.Infinite
            running: root.visible
        }
    }
}
