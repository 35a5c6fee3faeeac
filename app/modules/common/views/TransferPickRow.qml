import QtQuick
import PageKit
import App

// One row of the transfer pages: the tick of the picked row, the name and the working-state
// tag (with the time in that state when one is given). The whole row picks it.
Rectangle {
    id: root

    property string name
    property var workingState
    property var workingStateTime: 0
    property bool picked: false

    signal tapped()

    readonly property real unit: ScreenAdapter.scaleWidth

    implicitHeight: 56 * unit
    color: "white"

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 15 * root.unit
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12 * root.unit

        Image {
            objectName: "tick"
            anchors.verticalCenter: parent.verticalCenter
            width: 20 * root.unit
            height: width
            source: root.picked ? "qrc:/assets/public/checked.png" : "qrc:/assets/public/uncheck.png"
            fillMode: Image.PreserveAspectFit
        }
        Text {
            objectName: "name"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.width - 220 * root.unit)
            elide: Text.ElideRight
            text: UIUtil.oneLine(root.name)
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 15 * ScreenAdapter.scaleText
        }
        WorkTagWithCount {
            objectName: "workTag"
            anchors.verticalCenter: parent.verticalCenter
            workingState: root.workingState
            workingStateTime: root.workingStateTime
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        x: 15 * root.unit
        width: root.width - 30 * root.unit
        height: 1
        color: AppTheme.dividerLight
    }

    TapHandler {
        onTapped: root.tapped()
    }
}
