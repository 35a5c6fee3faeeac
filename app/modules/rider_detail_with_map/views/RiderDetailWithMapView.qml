// The QML linter reads only the types the App module describes: the properties used here come
// from a C++ base class outside that description, so it would report them as unknown.
// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable type unqualified
import QtQuick
import App

// The rider detail with map: the map with the rider's position and plan, the dispatch panel over
// it while the window is open, the mask until the map has settled, and the snapping sheet with
// the rider's rows; "强制下线" in the app bar.
Rectangle {
    id: root

    required property RiderDetailWithMapController controller
    readonly property var rider: controller.worker

    color: "white"

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        z: 2
        title: "骑手详情"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()

        Text {
            objectName: "offlineButton"
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            text: "强制下线"
            color: AppTheme.primaryColor
            font.family: AppTheme.fontFamily
            font.pixelSize: 15
            MouseArea {
                anchors.fill: parent
                anchors.margins: -8
                onClicked: root.controller.offlineRider()
            }
        }
    }

    Item {
        id: area

        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true

        AppMapView {
            objectName: "map"
            anchors.fill: parent
            markers: root.controller.markers
            polylines: root.controller.polylines
            minZoom: 13
            maxZoom: 25
            rotateGesturesEnabled: false
            tiltGesturesEnabled: false
            myLocationEnabled: false
            onMapCreated: mapController => root.controller.onMapCreated(mapController)
        }

        Loader {
            objectName: "dispatchPanel"
            width: parent.width
            height: 50
            active: root.controller.dispatchPanelShown
            visible: active
            sourceComponent: Rectangle {
                color: Qt.rgba(1, 1, 1, 187 / 255)

                RiderDetailWithMapCountDownView {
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
                    width: 90
                    height: 30
                    text: "结束派单"
                    onTapped: root.controller.finishDispatch()
                }
            }
        }

        Rectangle {
            objectName: "mask"
            anchors.fill: parent
            color: "white"
            visible: root.controller.mask
        }

        WorkerMapSheet {
            objectName: "sheet"
            snaps: [0.45, 0.6]
            grabHeight: 76
            grab: WorkerMapLegend {
                items: [{ icon: "assets/public/blue_marker_bg.png", text: "自动" },
                        { icon: "assets/public/orange_marker_bg.png", text: "手动" },
                        { icon: "assets/public/green_marker_bg.png", text: "转单" }]
                perRow: 1
                onRefresh: root.controller.fetchDetail()
            }

            Column {
                width: parent.width

                WorkerSheetHeader {
                    worker: root.rider
                    onPhoneTapped: root.controller.callWorker()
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
                    objectName: "typeRow"
                    label: "类型"
                    value: root.rider.workType
                    WorkerSwitchButton {
                        objectName: "switchType"
                        onTapped: root.controller.switchUserType()
                    }
                }
                WorkerSettingRow {
                    objectName: "orderLimitRow"
                    label: "带单量"
                    value: root.rider.maxOrderCount + "单"
                    WorkerStepper {
                        objectName: "orderLimit"
                        count: root.rider.maxOrderCount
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
                        onMinus: root.controller.reduceTransferCount()
                        onPlus: root.controller.addMaxTransferCount()
                    }
                }
            }
        }
    }
}
