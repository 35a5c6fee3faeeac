pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// A loader's row, one line 55 high: name and working-state tag on the left, the phone icon on
// the right (its own tap area, 60 × 22); a tap anywhere else opens the loader.
Rectangle {
    id: root

    required property var row
    required property int index
    required property int status

    readonly property real unit: ScreenAdapter.scaleWidth

    signal tapped()
    signal phoneTapped()

    objectName: "loaderRow"
    width: ListView.view ? ListView.view.width : implicitWidth
    height: 55
    color: "white"

    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }

    Row {
        id: nameRow

        x: 15 * root.unit
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8 * root.unit

        Text {
            objectName: "name"
            anchors.verticalCenter: parent.verticalCenter
            // One line up to the phone button: a long name ends in an ellipsis before the tag. The
            // text is bounded before layout (UIUtil.oneLine): a row of a tab not shown yet is 0 wide.
            width: Math.max(0, Math.min(implicitWidth, phoneButton.x - nameRow.x - nameRow.spacing
                                                       - workTag.width - nameRow.spacing))
            elide: Text.ElideRight
            maximumLineCount: 1
            text: UIUtil.oneLine(root.row.name)
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
        }
        StationWorkTag {
            id: workTag

            anchors.verticalCenter: parent.verticalCenter
            workingState: root.row.workingState
            workingStateTime: root.row.workingStateTime
        }
    }

    Item {
        id: phoneButton

        objectName: "phoneButton"
        anchors.right: parent.right
        anchors.rightMargin: 5 * root.unit
        anchors.verticalCenter: parent.verticalCenter
        width: 60
        height: 22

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
}
