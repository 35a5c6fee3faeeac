// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import App

// The station vehicle detail: the map with the trip, the depart, return and dispatch bars over
// its top edge, the mask, and the three-snap sheet with the vehicle's header, dispatch state
// and cargo boxes; the on-line switch in the title bar.
Rectangle {
    id: root

    required property VehicleDetailController controller
    readonly property var header: controller.header

    color: "white"

    // A bar of the depart or return time.
    component TimeBar: Rectangle {
        id: bar

        property string icon
        property string text
        property color tint
        property var target

        width: parent ? parent.width : 0
        height: row.implicitHeight + 20
        color: Qt.rgba(1, 1, 1, 0.9)

        Row {
            id: row

            anchors.centerIn: parent
            spacing: 4

            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                source: bar.icon
                sourceSize: Qt.size(32, 32) // qmllint disable type
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: bar.text
                color: bar.tint
                font.family: AppTheme.fontFamily
                font.pixelSize: 16
            }
            CommonCountdownView {
                objectName: "countdown"
                anchors.verticalCenter: parent.verticalCenter
                targetTime: bar.target
                normalPrefix: "剩余"
                overtimePrefix: "超时"
                onFinished: root.controller.countdownFinished()
            }
        }
    }

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        z: 2
        title: "车辆详情"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()

        Text {
            objectName: "workSwitch"
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            text: root.header.working ? "下线" : "上线"
            color: AppTheme.primaryColor
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
            MouseArea {
                anchors.fill: parent
                anchors.margins: -8
                onClicked: root.controller.toggleVehicleWorkingState()
            }
        }
    }

    Item {
        id: body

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
            objectName: "departBar"
            width: parent.width
            active: root.controller.departBarShown
            visible: active
            sourceComponent: TimeBar {
                icon: "qrc:/assets/svg/clock_time_icon.svg"
                text: "待出发 "
                tint: AppTheme.primaryColor
                target: root.controller.departTime
            }
        }
        Loader {
            objectName: "returnBar"
            width: parent.width
            active: root.controller.returnBarShown
            visible: active
            sourceComponent: TimeBar {
                icon: "qrc:/assets/svg/return_time_icon.svg"
                text: "待返回 "
                tint: AppTheme.greenReturn
                target: root.controller.returnTime
            }
        }
        Loader {
            objectName: "dispatchBar"
            x: 15
            y: 15
            width: parent.width - 30
            height: 50
            active: root.controller.dispatchBarShown
            visible: active
            sourceComponent: Rectangle {
                radius: 8
                color: Qt.rgba(1, 1, 1, 187 / 255)

                VehicleDetailCountDownView {
                    objectName: "countDown"
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    endTime: root.controller.waitingEndTime
                }
                WorkerSwitchButton {
                    objectName: "finishDispatch"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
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
            id: sheet

            objectName: "vehicleSheet"
            snaps: [0.36, 0.6, 0.85 - 32.5 / Math.max(1, body.height)]
            grabHeight: 65
            contentColor: AppTheme.pageBackgroundVehicle
            grab: WorkerMapLegend {
                items: [{ dot: AppTheme.legendStation.toString(), text: "站点" }, { dot: AppTheme.primaryColor.toString(), text: "送货" }]
                perRow: 1
                onRefresh: root.controller.refresh()
            }

            Column {
                width: parent.width
                spacing: 10

                Rectangle {
                    objectName: "header"
                    width: parent.width
                    height: 55
                    color: "white"

                    Row {
                        id: headerLine

                        x: 15
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8

                        Image {
                            id: vehicleIcon

                            anchors.verticalCenter: parent.verticalCenter
                            width: 30
                            height: 30
                            source: "qrc:/assets/images/vehicle_icon.png"
                            fillMode: Image.PreserveAspectFit
                        }
                        Text {
                            objectName: "shortName"
                            anchors.verticalCenter: parent.verticalCenter
                            // One line between the icon and the state tag, the tag staying clear
                            // of the battery; a long name ends in an ellipsis.
                            width: Math.max(0, Math.min(implicitWidth, batteryLine.x - headerLine.x - vehicleIcon.width
                                                                       - stateTag.width - 4 * headerLine.spacing))
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            text: UIUtil.oneLine(root.header.shortName)
                            color: AppTheme.textPrimary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 17
                        }
                        WorkTagWithCount {
                            id: stateTag

                            anchors.verticalCenter: parent.verticalCenter
                            workingState: root.header.workingState
                            workingStateTime: root.header.workingStateTime
                        }
                    }
                    Row {
                        id: batteryLine

                        anchors.right: parent.right
                        anchors.rightMargin: 15
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4

                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 21.5
                            height: 11.5
                            source: root.header.batteryIcon
                        }
                        Text {
                            objectName: "battery"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.header.batteryText
                            color: AppTheme.primaryColor
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 15
                        }
                    }
                }

                Rectangle {
                    id: dispatchRow

                    objectName: "dispatchStateRow"
                    width: parent.width
                    height: 52
                    color: "white"

                    Row {
                        id: dispatchLine

                        x: 15
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12

                        Text {
                            id: dispatchLabel

                            text: "派单状态"
                            color: AppTheme.textPrimary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 17
                        }
                        Text {
                            objectName: "dispatchStateName"
                            // One line to the row's right margin; a long state ends in an ellipsis.
                            width: Math.max(0, Math.min(implicitWidth, dispatchRow.width - 2 * dispatchLine.x
                                                                       - dispatchLabel.width - dispatchLine.spacing))
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            text: UIUtil.oneLine(root.header.dispatchStateName)
                            color: AppTheme.textPrimary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 17
                        }
                    }
                }

                Repeater {
                    model: root.controller.cabinets
                    delegate: Rectangle {
                        id: card

                        required property var modelData
                        required property int index

                        objectName: "cabinet" + card.index
                        x: 15
                        width: parent.width - 30
                        height: 100
                        radius: 8
                        color: "white"

                        Row {
                            x: 15
                            y: 15
                            spacing: 8

                            Text {
                                objectName: "cabinetTitle"
                                text: UIUtil.oneLine(card.modelData.title)
                                color: AppTheme.textPrimary
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 17
                            }
                            LockTag {
                                anchors.verticalCenter: parent.verticalCenter
                                isLocked: card.modelData.isLocked
                            }
                        }
                        Rectangle {
                            objectName: "openButton"
                            anchors.right: parent.right
                            anchors.rightMargin: 15
                            y: 10
                            width: 90
                            height: 30
                            radius: 15
                            color: AppTheme.countBlue
                            Text {
                                anchors.centerIn: parent
                                text: "开启"
                                color: "white"
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 15
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: root.controller.openCabinet(card.modelData.cabinetIndex)
                            }
                        }
                        Text {
                            objectName: "load"
                            x: 15
                            y: 60
                            textFormat: Text.StyledText
                            text: "已装<font color=\"" + AppTheme.primaryColorName + "\">" + card.modelData.loadedOrderCount
                                  + "</font> 单&nbsp;&nbsp;/&nbsp;&nbsp;最大容量<font color=\"" + AppTheme.primaryColorName + "\">"
                                  + card.modelData.maxOrderCount + "</font>"
                            color: AppTheme.textPrimary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 14
                        }
                        WorkerStepper {
                            objectName: "capacity"
                            anchors.right: parent.right
                            anchors.rightMargin: 15
                            y: 54
                            count: card.modelData.maxOrderCount
                            most: 20
                            countColor: AppTheme.countBlue
                            onMinus: root.controller.reduceMaxTakeCount(card.index)
                            onPlus: root.controller.addMaxTakeCount(card.index)
                        }
                    }
                }
                Item {
                    width: 1
                    height: 20
                }
            }
        }
    }
}
