pragma ComponentBehavior: Bound
import QtQuick
import App

// One vehicle of the shop: a red strip with the alert message when the card is in alert; the
// vehicle icon, short name and power tag, the battery picture (with the flash while charging)
// and value; below, unless the vehicle is off, its working-state tag and where it is heading or
// standing; a forward arrow at the right edge. The whole card is tappable.
Rectangle {
    id: root

    required property var modelData
    required property int index
    readonly property var row: root.modelData
    readonly property bool alert: root.row.alert

    signal tapped()

    objectName: "vehicleCard"
    x: 12
    width: (ListView.view ? ListView.view.width : 375) - 24
    implicitHeight: column.implicitHeight + 12
    height: implicitHeight
    radius: 5
    clip: true
    color: root.alert ? AppTheme.alertBackground : "white"
    border.width: root.alert ? 1 : 0
    border.color: AppTheme.alert

    Column {
        id: column

        width: root.width
        topPadding: root.alert ? 0 : 12
        spacing: 10

        Rectangle {
            objectName: "alertStrip"
            visible: root.alert
            width: column.width
            height: 20
            color: AppTheme.alert
            radius: root.radius

            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 12
                spacing: 5

                TintedSvgIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 13
                    height: 13
                    source: "qrc:/assets/svg/warning_icon.svg"
                    color: "white"
                }
                Text {
                    objectName: "alertText"
                    anchors.verticalCenter: parent.verticalCenter
                    width: column.width - 50
                    elide: Text.ElideRight
                    text: UIUtil.oneLine(root.row.alertMsg)
                    color: "white"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 14
                }
            }
        }

        Item {
            objectName: "nameLine"
            x: 12
            width: column.width - 40
            height: 26

            Row {
                id: nameRow

                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                TintedSvgIcon {
                    id: vehicleIcon

                    objectName: "vehicleIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    source: "qrc:/assets/svg/vehicle_icon_new.svg"
                    color: root.alert ? AppTheme.alert : AppTheme.primaryColor
                }
                Text {
                    objectName: "shortName"
                    anchors.verticalCenter: parent.verticalCenter
                    // One line up to the battery: a long name ends in an ellipsis before the tag.
                    width: Math.max(0, Math.min(implicitWidth, batteryRow.x - vehicleIcon.width - powerTag.width
                                                               - 3 * nameRow.spacing))
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: UIUtil.oneLine(root.row.shortName)
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 17
                    font.weight: Font.Medium
                }
                PowerTag {
                    id: powerTag

                    objectName: "powerTag"
                    anchors.verticalCenter: parent.verticalCenter
                    openStatus: root.row.openStatus
                }
            }
            Row {
                id: batteryRow

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 21.5
                    height: 11.5

                    Image {
                        objectName: "batteryImage"
                        anchors.fill: parent
                        source: root.row.batteryImage
                    }
                    Image {
                        objectName: "batteryFlash"
                        visible: root.row.charging
                        anchors.centerIn: parent
                        width: 19
                        height: 11.5
                        sourceSize: Qt.size(38, 23) // qmllint disable type
                        source: "qrc:/assets/svg/battery_flash.svg"
                    }
                }
                Text {
                    objectName: "batteryText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.row.batteryText
                    color: root.row.charging ? AppTheme.primaryColor : AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 17
                }
            }
        }

        Row {
            objectName: "stateLine"
            visible: root.row.showStateLine
            x: 12
            width: column.width - 40
            spacing: 8

            VehicleStateTag {
                objectName: "stateTag"
                workingState: root.row.workingState
            }
            Column {
                width: parent.width - x
                spacing: 4

                Text {
                    objectName: "targetText"
                    visible: text !== ""
                    width: parent.width
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: UIUtil.oneLine(root.row.targetText)
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16
                }
                Text {
                    objectName: "standingText"
                    visible: text !== ""
                    width: parent.width
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    text: UIUtil.paragraph(root.row.standingText)
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16
                }
                Text {
                    objectName: "noInfoText"
                    visible: root.row.noInfo
                    text: "暂无相关信息"
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16
                }
            }
        }
        Item { width: 1; height: 2 }
    }

    Image {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 8
        height: 16
        source: "qrc:/assets/public/arrow_right.png"
        fillMode: Image.PreserveAspectFit
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
