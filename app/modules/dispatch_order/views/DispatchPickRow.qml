import QtQuick
import PageKit
import App

// One rider or vehicle of the dispatch page: the tick of the picked row, the name, the working
// state with the time spent in it, the order count "n/max 单" at the right, and under them the
// communities it serves. The whole row picks it.
Rectangle {
    id: root

    /// {id, name, workingState, workingStateTime, totalOrderCount, maxOrderCount, communities,
    /// picked}
    required property var row

    signal tapped()

    readonly property real unit: ScreenAdapter.scaleWidth

    implicitHeight: content.implicitHeight + 28 * unit
    color: "white"

    Column {
        id: content

        x: 15 * root.unit
        y: 14 * root.unit
        width: root.width - 30 * root.unit
        spacing: 8 * root.unit

        Item {
            width: parent.width
            height: Math.max(tick.height, tag.height, count.implicitHeight)

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10 * root.unit

                Image {
                    id: tick

                    objectName: "tick"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20 * root.unit
                    height: width
                    source: root.row.picked ? "qrc:/assets/public/checked.png" : "qrc:/assets/public/uncheck.png"
                    fillMode: Image.PreserveAspectFit
                }
                Text {
                    objectName: "name"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, content.width - tag.width - count.implicitWidth - 50 * root.unit)
                    elide: Text.ElideRight
                    text: UIUtil.oneLine(root.row.name)
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 15 * ScreenAdapter.scaleText
                    font.weight: Font.Medium
                }
                WorkTagWithCount {
                    id: tag

                    objectName: "stateTag"
                    anchors.verticalCenter: parent.verticalCenter
                    workingState: root.row.workingState
                    workingStateTime: root.row.workingStateTime
                }
            }
            Text {
                id: count

                objectName: "orderCount"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.StyledText
                text: "<font color=\"" + AppTheme.countRedName + "\">" + root.row.totalOrderCount + "</font>/" + root.row.maxOrderCount + " 单"
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: 14 * ScreenAdapter.scaleText
            }
        }
        Text {
            objectName: "communities"
            x: 30 * root.unit
            width: parent.width - x
            wrapMode: Text.Wrap
            text: UIUtil.paragraph(root.row.communities)
            color: AppTheme.textTertiary
            font.family: AppTheme.fontFamily
            font.pixelSize: 13 * ScreenAdapter.scaleText
        }
    }

    Rectangle {
        objectName: "divider"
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
