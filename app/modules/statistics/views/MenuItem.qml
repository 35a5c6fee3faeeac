pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// One live counter tile: a coloured box with the count (short form from 1000 on, "-" while the
// latest update lacked it) above the label; a tap reports the tile's order state.
Item {
    id: root

    property int status
    property string label
    property color tileColor
    property color countColor
    /// The counter, or null when the latest update lacked it.
    property var count: null
    /// The count as the tile writes it, and its font size in design points.
    property string countText: "-"
    property int countFontSize: 25

    signal tapped(int status)

    implicitHeight: column.height

    Column {
        id: column

        width: root.width
        spacing: 6 * ScreenAdapter.scaleWidth

        Rectangle {
            objectName: "box"
            width: parent.width
            height: 50 * ScreenAdapter.scaleWidth
            radius: 4 * ScreenAdapter.scaleWidth
            color: root.tileColor

            Text {
                objectName: "count"
                anchors.centerIn: parent
                text: root.countText
                color: root.countColor
                font.family: AppTheme.fontFamily
                font.pixelSize: root.countFontSize * ScreenAdapter.scaleText
                font.weight: Font.DemiBold
            }
        }
        Text {
            objectName: "label"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.label
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 13 * ScreenAdapter.scaleText
        }
    }

    TapHandler {
        onTapped: root.tapped(root.status)
    }
}
