import QtQuick
import PageKit
import App

// One row of the people picker: the tick, the name and the working-state tag, with a divider
// across the screen under it.
Item {
    id: root

    /// The person's name ("" when none).
    property string name
    property var workingState
    property bool ticked: false

    signal tapped()

    implicitWidth: ScreenAdapter.screenWidth
    implicitHeight: 45

    Rectangle {
        id: ripple

        anchors.fill: parent
        color: AppTheme.black5
        opacity: area.pressed ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }
    }
    Row {
        id: line

        x: 15
        width: root.width - 30
        height: 44
        spacing: 8

        Image {
            id: tick

            objectName: "tick"
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            source: root.ticked ? "qrc:/assets/public/checked.png" : "qrc:/assets/public/uncheck.png"
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
        Text {
            objectName: "personName"
            anchors.verticalCenter: parent.verticalCenter
            // One line: a long name ends in an ellipsis before the tag.
            width: Math.max(0, Math.min(implicitWidth, line.width - tick.width - stateTag.width - 2 * line.spacing))
            elide: Text.ElideRight
            maximumLineCount: 1
            text: UIUtil.oneLine(root.name)
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
        }
        StatusTag {
            id: stateTag

            anchors.verticalCenter: parent.verticalCenter
            workingState: root.workingState
        }
    }
    Rectangle {
        objectName: "divider"
        y: 44
        width: root.width
        height: 1
        color: AppTheme.black12
    }
    MouseArea {
        id: area

        anchors.fill: parent
        onClicked: root.tapped()
    }
}
