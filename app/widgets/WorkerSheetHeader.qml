import QtQuick
import App

// The first row of the staff map pages' sheets: the avatar, the name in bold primary colour, the
// working-state tag with its time, and the phone icon at the right.
Rectangle {
    id: root

    property var worker: ({})
    signal phoneTapped()

    objectName: "header"
    width: parent ? parent.width : 0
    height: 64
    color: "white"

    Row {
        id: line

        x: 15
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Image {
            id: avatar

            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            source: "qrc:/assets/images/mine_avatar.png"
            fillMode: Image.PreserveAspectFit
        }
        Text {
            objectName: "name"
            anchors.verticalCenter: parent.verticalCenter
            // One line between the avatar and the tag, the tag staying clear of the phone icon;
            // a long name ends in an ellipsis.
            width: Math.max(0, Math.min(implicitWidth, phone.x - line.x - avatar.width - tag.width
                                                       - 3 * line.spacing))
            elide: Text.ElideRight
            maximumLineCount: 1
            text: UIUtil.oneLine(root.worker.name)
            color: AppTheme.primaryColor
            font.family: AppTheme.fontFamily
            font.pixelSize: 17
            font.bold: true
        }
        WorkTagWithCount {
            id: tag

            anchors.verticalCenter: parent.verticalCenter
            workingState: root.worker.workingState
            workingStateTime: root.worker.workingStateTime
        }
    }
    Item {
        id: phone

        objectName: "phoneButton"
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        width: 50
        height: 40
        Image {
            anchors.centerIn: parent
            width: 22
            height: 22
            source: "qrc:/assets/svg/phone_round.svg"
            sourceSize: Qt.size(44, 44) // qmllint disable type
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.phoneTapped()
        }
    }
    Rectangle {
        x: 15
        anchors.bottom: parent.bottom
        width: parent.width - 15
        height: 0.5
        color: AppTheme.border
    }
}
