import QtQuick
import PageKit
import App

// A package order carried by a vehicle, in two lines: its title with the arrival countdown,
// then the package and vehicle tags with the cabinet code. A tap opens the order's detail.
Item {
    id: root

    required property RealTimeOrdersController controller
    required property var task
    property string title
    property var taskStatus
    property var planArriveTime
    property var vehicleArriveTime
    property string packageTag
    property string vehicleShortName
    property string cabinetCode

    readonly property real unit: ScreenAdapter.scaleWidth
    readonly property bool atStation: root.taskStatus !== null && root.taskStatus !== undefined && root.taskStatus >= 14

    implicitWidth: 375
    implicitHeight: card.height + 8 * unit

    Rectangle {
        id: card

        objectName: "compactCard"
        width: root.width
        height: lines.implicitHeight + 20 * root.unit
        radius: 8
        color: "white"

        MouseArea {
            anchors.fill: parent
            onClicked: root.controller.goToDetail(root.task)
        }

        Column {
            id: lines

            x: 15 * root.unit
            y: 10 * root.unit
            width: card.width - 30 * root.unit
            spacing: 8 * root.unit

            Item {
                width: lines.width
                height: Math.max(titleText.implicitHeight, countdown.implicitHeight)

                Text {
                    id: titleText

                    objectName: "title"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - countdown.implicitWidth - 10 * root.unit)
                    elide: Text.ElideRight
                    text: UIUtil.oneLine(root.title)
                    color: "black"
                    font.pixelSize: 16 * ScreenAdapter.textScaleFactor
                    font.weight: 700
                }
                CommonCountdownView {
                    id: countdown

                    objectName: "countdown"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    targetTime: root.atStation ? root.vehicleArriveTime : root.planArriveTime
                    normalPrefix: root.atStation ? "" : "到站剩余"
                    overtimePrefix: root.atStation ? "已到站" : "到站已晚点"
                }
            }
            Item {
                objectName: "secondLine"
                visible: root.packageTag !== "" || root.cabinetCode !== ""
                width: lines.width
                height: 22 * root.unit // the column leaves it out when hidden

                Row {
                    id: tags

                    // The tags keep clear of the cabinet code at the right; each ends in an
                    // ellipsis inside its box when the room is short.
                    readonly property real room: lines.width - (root.cabinetCode !== "" ? cabinet.width + 10 * root.unit : 0)

                    visible: root.packageTag !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6 * root.unit

                    Rectangle {
                        id: packageBox

                        width: packageText.width + 10 * root.unit
                        height: 20 * root.unit
                        radius: 3
                        color: AppTheme.warningBackground
                        border.color: AppTheme.warning
                        border.width: 0.5
                        Text {
                            id: packageText

                            objectName: "packageTag"
                            anchors.centerIn: parent
                            width: Math.max(0, Math.min(implicitWidth, tags.room / 2 - 10 * root.unit))
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            text: UIUtil.oneLine(root.packageTag)
                            color: AppTheme.warning
                            font.pixelSize: 12 * ScreenAdapter.textScaleFactor
                        }
                    }
                    Rectangle {
                        width: vehicleText.width + 10 * root.unit
                        height: 20 * root.unit
                        radius: 3
                        color: AppTheme.primaryTagBackground
                        border.color: AppTheme.primaryColor
                        border.width: 0.5
                        Text {
                            id: vehicleText

                            objectName: "vehicleTag"
                            anchors.centerIn: parent
                            width: Math.max(0, Math.min(implicitWidth, tags.room - packageBox.width - tags.spacing - 10 * root.unit))
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            text: UIUtil.oneLine(root.vehicleShortName) + "车"
                            color: AppTheme.primaryColor
                            font.pixelSize: 12 * ScreenAdapter.textScaleFactor
                        }
                    }
                }
                Text {
                    id: cabinet

                    objectName: "cabinetCode"
                    visible: root.cabinetCode !== ""
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, lines.width / 2)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: UIUtil.oneLine(root.cabinetCode)
                    color: AppTheme.greenCabinet
                    font.pixelSize: 13 * ScreenAdapter.textScaleFactor
                }
            }
        }
    }
}
