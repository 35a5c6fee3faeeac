// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import PageKit
import App

// One vehicle of a vehicle tab: a rounded block in a light-blue gradient (alternating with the
// group's position) holding the vehicle's header with its arrival countdown, on the transfer
// tabs its transfer task with "修改", then its orders (package orders as compact cards).
Item {
    id: root

    required property RealTimeOrdersController controller
    required property int tabStatus
    required property int index
    required property var vehicleState
    required property var vehicleId
    required property string headerName
    required property bool hasTransferTask
    required property var transferTask
    required property string operationName
    required property string transferTarget
    required property OrderListModel orders

    readonly property real unit: ScreenAdapter.scaleWidth

    implicitWidth: 375
    implicitHeight: block.height + 10 * unit

    Rectangle {
        id: block

        objectName: "vehicleGroup"
        y: 10 * root.unit
        width: root.width
        height: content.implicitHeight + 20 * root.unit
        radius: 10
        gradient: Gradient {
            GradientStop { position: 0; color: root.index % 2 === 0 ? AppTheme.vehicleGroupEvenTop : AppTheme.vehicleGroupOddTop }
            GradientStop { position: 1; color: root.index % 2 === 0 ? AppTheme.vehicleGroupEvenBottom : AppTheme.vehicleGroupOddBottom }
        }

        Column {
            id: content

            x: 10 * root.unit
            y: 10 * root.unit
            width: block.width - 20 * root.unit
            spacing: 8 * root.unit

            Item {
                objectName: "groupHeader"
                width: content.width
                height: 28 * root.unit

                Row {
                    id: headerRow

                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5 * root.unit
                    Image {
                        id: headerIcon

                        anchors.verticalCenter: parent.verticalCenter
                        width: 20 * root.unit
                        height: width
                        sourceSize: Qt.size(60, 60) // qmllint disable type
                        source: "qrc:/assets/svg/vehicle_icon.svg"
                    }
                    Text {
                        id: vehicleName

                        objectName: "vehicleName"
                        anchors.verticalCenter: parent.verticalCenter
                        // One line up to the countdown, a long name ending in an ellipsis.
                        width: Math.max(0, Math.min(implicitWidth, countdown.x - headerIcon.width
                                                                   - 2 * headerRow.spacing))
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        text: UIUtil.oneLine(root.headerName)
                        color: AppTheme.textPrimary
                        font.pixelSize: 16 * ScreenAdapter.textScaleFactor
                        font.weight: Font.Bold
                    }
                }
                TemplateCountdownView {
                    id: countdown

                    objectName: "vehicleCountdown"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    // Its whole sentence while it fits; the name keeps up to two fifths of the
                    // header (less when shorter), and the sentence ends in an ellipsis before it.
                    width: Math.max(0, Math.min(implicitWidth, content.width - headerIcon.width - 2 * headerRow.spacing
                                                               - Math.min(vehicleName.implicitWidth, content.width * 0.4)))
                    timestamp: root.vehicleState.timestamp
                    normalTemplate: root.vehicleState.normalTemplate
                    overTimeTemplate: root.vehicleState.overTimeTemplate
                    placeholder: root.vehicleState.placeholder
                    iconIndex: root.vehicleState.iconIndex === null ? 0 : root.vehicleState.iconIndex
                }
            }

            Item {
                id: transferRow

                objectName: "transferRow"
                visible: root.controller.showsTransferRow(root.tabStatus)
                width: content.width
                height: 30 * root.unit // the column leaves it out when hidden

                Row {
                    id: transferLine

                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - modify.width - 10 * root.unit
                    clip: true
                    Text {
                        objectName: "transferText"
                        visible: !root.hasTransferTask
                        text: "暂无转移任务"
                        color: AppTheme.dangerText
                        font.pixelSize: 13 * ScreenAdapter.textScaleFactor
                    }
                    Text {
                        id: operationText

                        objectName: "operationName"
                        visible: root.hasTransferTask
                        // One line: the operator's name takes at most a third of it.
                        width: Math.min(implicitWidth, transferLine.width / 3)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        text: UIUtil.oneLine(root.operationName)
                        color: AppTheme.primaryColor
                        font.pixelSize: 13 * ScreenAdapter.textScaleFactor
                    }
                    Text {
                        objectName: "transferTarget"
                        visible: root.hasTransferTask
                        width: Math.max(0, Math.min(implicitWidth, transferLine.width - operationText.width))
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        text: "将本车全部订单转移到" + UIUtil.oneLine(root.transferTarget)
                        color: AppTheme.dangerText
                        font.pixelSize: 13 * ScreenAdapter.textScaleFactor
                    }
                }
                Rectangle {
                    id: modify

                    objectName: "modifyButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 52 * root.unit
                    height: 24 * root.unit
                    radius: height / 2
                    color: AppTheme.warning
                    Text {
                        anchors.centerIn: parent
                        text: "修改"
                        color: "white"
                        font.pixelSize: 13 * ScreenAdapter.textScaleFactor
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            if (root.hasTransferTask)
                                root.controller.jumpTransferModify(root.transferTask);
                            else
                                root.controller.transferRecord(root.vehicleId);
                        }
                    }
                }
            }

            Repeater {
                model: root.orders

                delegate: Loader {
                    id: slot

                    required property var task
                    required property var originType
                    required property string title
                    required property var taskStatus
                    required property var planArriveTime
                    required property var vehicleArriveTime
                    required property string packageTag
                    required property string vehicleShortName
                    required property string cabinetCode
                    required property var loaderName
                    required property var loaderMobile
                    required property var butlerName
                    required property var butlerMobile
                    required property string community

                    width: content.width
                    sourceComponent: slot.originType === 1010 ? compact : full

                    Component {
                        id: compact
                        RealTimeCompactCard {
                            controller: root.controller
                            task: slot.task
                            title: slot.title
                            taskStatus: slot.taskStatus
                            planArriveTime: slot.planArriveTime
                            vehicleArriveTime: slot.vehicleArriveTime
                            packageTag: slot.packageTag
                            vehicleShortName: slot.vehicleShortName
                            cabinetCode: slot.cabinetCode
                        }
                    }
                    Component {
                        id: full
                        RealTimeOrderCard {
                            controller: root.controller
                            tabStatus: root.tabStatus
                            inGroup: true
                            task: slot.task
                            loaderName: slot.loaderName
                            loaderMobile: slot.loaderMobile
                            butlerName: slot.butlerName
                            butlerMobile: slot.butlerMobile
                            community: slot.community
                        }
                    }
                }
            }
        }
    }
}
