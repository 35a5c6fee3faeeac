pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// One counter of the ranking page's store-data panel: its label above the count with " 单",
// centred, tappable as a whole.
Item {
    id: root

    property string label
    property int count

    signal tapped()

    Column {
        anchors.centerIn: parent
        spacing: 6 * ScreenAdapter.scaleWidth

        Text {
            objectName: "label"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.label
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: 13 * ScreenAdapter.scaleText
        }
        Text {
            objectName: "count"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.count + " 单"
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 20 * ScreenAdapter.scaleText
            font.weight: Font.DemiBold
        }
    }

    TapHandler {
        onTapped: root.tapped()
    }
}
