pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// A section title of the live panel: the section's icon and name, with a blank above it.
Item {
    id: root

    property string icon
    property string title
    property real topBlank: 0

    implicitHeight: topBlank + 22 * ScreenAdapter.scaleWidth

    Row {
        y: root.topBlank
        height: 22 * ScreenAdapter.scaleWidth
        spacing: 6 * ScreenAdapter.scaleWidth

        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 18 * ScreenAdapter.scaleWidth
            height: width
            source: root.icon
            fillMode: Image.PreserveAspectFit
        }
        Text {
            objectName: "sectionTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 15 * ScreenAdapter.scaleText
            font.weight: Font.DemiBold
        }
    }
}
