// The QML linter reads only the types the App module describes: the properties used here come
// from a C++ base class outside that description, so it would report them as unknown.
// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable type unqualified
import QtQuick
import App

// The butler detail with map: the map with the butler's position and plan up to the first
// pick-up, the mask until the map has settled, and the snapping sheet with the butler's rows.
Rectangle {
    id: root

    required property ButlerDetailController controller
    readonly property var butler: controller.worker

    color: "white"

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        z: 2
        title: "管家详情"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    Item {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true

        AppMapView {
            objectName: "map"
            anchors.fill: parent
            markers: root.controller.markers
            polylines: root.controller.polylines
            minZoom: 5
            maxZoom: 25
            rotateGesturesEnabled: false
            tiltGesturesEnabled: false
            myLocationEnabled: false
            onMapCreated: mapController => root.controller.onMapCreated(mapController)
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
            grabHeight: 59
            grab: WorkerMapLegend {
                items: [{ icon: "assets/public/red_marker_bg.png", text: "站点" },
                        { icon: "assets/public/orange_marker_bg.png", text: "改派" },
                        { icon: "assets/public/blue_marker_bg.png", text: "自动" },
                        { icon: "assets/public/green_marker_bg.png", text: "转单" }]
                perRow: 2
                onRefresh: root.controller.fetchDetail()
            }

            Column {
                width: parent.width

                WorkerSheetHeader {
                    worker: root.butler
                    onPhoneTapped: root.controller.callWorker()
                }
                WorkerSettingRow {
                    objectName: "roleRow"
                    label: "角色"
                    value: "管家"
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
                    value: root.butler.workType
                    WorkerSwitchButton {
                        objectName: "switchType"
                        onTapped: root.controller.switchUserType()
                    }
                }
                WorkerSettingRow {
                    objectName: "orderLimitRow"
                    label: "带单量"
                    value: root.butler.maxOrderCount + "单"
                    WorkerStepper {
                        objectName: "orderLimit"
                        count: root.butler.maxOrderCount
                        countColor: AppTheme.countBlue
                        onMinus: root.controller.reduceMaxTakeCount()
                        onPlus: root.controller.addMaxTakeCount()
                    }
                }
                WorkerSettingRow {
                    objectName: "communityRow"
                    label: "社区"
                    value: root.controller.communityCount + "个"
                    separator: false
                    WorkerSwitchButton {
                        objectName: "openCommunities"
                        text: "进入"
                        onTapped: root.controller.openCommunities()
                    }
                }
            }
        }
    }
}
