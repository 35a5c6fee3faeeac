// The QML linter reads only the types the App module describes: the properties used here come
// from a C++ base class outside that description, so it would report them as unknown.
// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable type unqualified
import QtQuick
import App

// The rider detail without map: the dispatch panel while the rider's dispatch window is open,
// then the rows 姓名, 类型, 角色, 状态, 带单量 and 转单量 with their switches and steppers.
Rectangle {
    id: root

    required property RiderDetailController controller
    readonly property var rider: controller.worker

    color: AppTheme.pageBackground

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: "骑手详情"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: rows.implicitHeight
        clip: true

        Column {
            id: rows

            width: parent.width

            Loader {
                objectName: "dispatchPanel"
                width: parent.width
                active: root.controller.dispatchPanelShown
                visible: active
                sourceComponent: Rectangle {
                    height: 52
                    color: "white"

                    RiderDetailCountDownView {
                        objectName: "countDown"
                        x: 15
                        anchors.verticalCenter: parent.verticalCenter
                        endTime: root.rider.waitingEndTime
                    }
                    WorkerSwitchButton {
                        objectName: "finishDispatch"
                        anchors.right: parent.right
                        anchors.rightMargin: 15
                        anchors.verticalCenter: parent.verticalCenter
                        text: "结束派单"
                        width: 90
                        height: 30
                        onTapped: root.controller.finishDispatch()
                    }
                    Rectangle {
                        x: 15
                        anchors.bottom: parent.bottom
                        width: parent.width - 15
                        height: 0.5
                        color: AppTheme.border
                    }
                }
            }
            WorkerSettingRow {
                objectName: "nameRow"
                label: "姓名"
                value: root.rider.name
                Item {
                    objectName: "phoneButton"
                    width: 40
                    height: 30
                    Image {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        source: "qrc:/assets/svg/phone_round.svg"
                        sourceSize: Qt.size(44, 44)
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.controller.callWorker()
                    }
                }
            }
            WorkerSettingRow {
                objectName: "typeRow"
                label: "类型"
                value: root.rider.workType
                WorkerSwitchButton {
                    objectName: "switchType"
                    onTapped: root.controller.switchUserType()
                }
            }
            WorkerSettingRow {
                objectName: "roleRow"
                label: "角色"
                value: "骑手"
                WidgetReporter {
                    objectName: "switchRole"
                    onReported: root.controller.showRoleDrop()
                    WorkerSwitchButton {
                        interactive: false
                    }
                }
            }
            WorkerSettingRow {
                objectName: "stateRow"
                label: "状态"
                value: root.rider.stateText
                Loader {
                    objectName: "stateCounter"
                    anchors.verticalCenter: parent.verticalCenter
                    active: root.rider.workingStateTime !== null && root.rider.workingStateTime !== undefined
                    sourceComponent: CounterView {
                        workingStateTime: root.rider.workingStateTime
                        color: AppTheme.primaryColor
                    }
                }
            }
            WorkerSettingRow {
                objectName: "orderLimitRow"
                label: "带单量"
                value: root.rider.maxOrderCount + "单"
                WorkerStepper {
                    objectName: "orderLimit"
                    count: root.rider.maxOrderCount
                    greyPlus: false
                    onMinus: root.controller.reduceMaxTakeCount()
                    onPlus: root.controller.addMaxTakeCount()
                }
            }
            WorkerSettingRow {
                objectName: "transferLimitRow"
                label: "转单量"
                value: root.rider.maxTransferCount + "单  剩余" + root.rider.transferLeft + "单"
                separator: false
                WorkerStepper {
                    objectName: "transferLimit"
                    count: root.rider.maxTransferCount
                    greyPlus: false
                    onMinus: root.controller.reduceTransferCount()
                    onPlus: root.controller.addMaxTransferCount()
                }
            }
        }
    }
}
