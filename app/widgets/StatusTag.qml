import QtQuick
import App

// The working-state tag of the people picker's rows: its text at 12 in its colour, inset 5 and
// 2, on its fill, in a 1-wide frame of the text colour.
Rectangle {
    id: root

    /// 0-6, or null/undefined (an empty grey tag).
    property var workingState
    readonly property color textColor: StatusTagTable.textColor(root.workingState)

    implicitWidth: label.implicitWidth + 10
    implicitHeight: label.implicitHeight + 4
    radius: 2
    color: StatusTagTable.bgColor(root.workingState)
    border.width: 1
    border.color: root.textColor

    Text {
        id: label

        objectName: "statusTagText"
        anchors.centerIn: parent
        text: StatusTagTable.text(root.workingState)
        color: root.textColor
        font.family: AppTheme.fontFamily
        font.pixelSize: 12
    }
}
