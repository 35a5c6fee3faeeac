pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// One ranking row: the medal or place and the name at the left, the finished orders and the
// on-time rate at the right.
Item {
    id: root

    /// {medal, place, name, taskCount, rate} of RankingDataController.rankingRows.
    required property var row

    readonly property real unit: ScreenAdapter.scaleWidth
    readonly property real textUnit: ScreenAdapter.scaleText

    implicitHeight: 60 * unit

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 15 * root.unit
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10 * root.unit

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 26 * root.unit
            height: width

            Image {
                objectName: "medal"
                visible: root.row.medal !== ""
                anchors.fill: parent
                source: root.row.medal
                sourceSize: Qt.size(width * 2, height * 2) // qmllint disable type
                fillMode: Image.PreserveAspectFit
            }
            Text {
                objectName: "place"
                visible: root.row.medal === ""
                anchors.centerIn: parent
                text: root.row.place
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: 16 * root.textUnit
                font.weight: Font.Bold
            }
        }
        Text {
            objectName: "name"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.width - 250 * root.unit)
            elide: Text.ElideRight
            text: UIUtil.oneLine(root.row.name)
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 15 * root.textUnit
            font.weight: Font.Bold
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 15 * root.unit
        anchors.verticalCenter: parent.verticalCenter
        spacing: 18 * root.unit

        Text {
            objectName: "taskCount"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.StyledText
            text: "完成 <b>" + root.row.taskCount + "</b> 单"
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 13 * root.textUnit
        }
        Text {
            objectName: "rate"
            anchors.verticalCenter: parent.verticalCenter
            width: 70 * root.unit
            horizontalAlignment: Text.AlignRight
            textFormat: Text.StyledText
            text: "准时率 <br><b>" + root.row.rate + "</b>"
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 13 * root.textUnit
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        x: 15 * root.unit
        width: root.width - 30 * root.unit
        height: 1
        color: AppTheme.dividerLight
    }
}
