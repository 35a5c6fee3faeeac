pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The vehicle page's draggable sheet over the lower map: the legend and refresh box, the trip
// card, the state card and the four action buttons. It starts at its largest share of the page
// and can be dragged down to its smallest; its content scrolls inside it.
Item {
    id: root

    required property ThirdVehicleInfoController controller
    required property real pageHeight
    property real unit: 1

    readonly property var extents: root.controller.sheetExtent
    readonly property real maxHeight: root.extents.initial * root.pageHeight
    readonly property real minHeight: root.extents.min * root.pageHeight
    property real dragged: 0
    readonly property var trip: root.controller.trip
    readonly property var card: root.controller.stateCard

    height: Math.max(root.minHeight, Math.min(root.maxHeight, root.maxHeight - root.dragged))
    // New sizes (another plan, the list toggled) show the sheet at its largest, content at the top.
    onMaxHeightChanged: {
        root.dragged = 0;
        flick.contentY = 0;
    }

    // The controller sizes the sheet from the plan's stops, the expanded flag and these.
    Binding { target: root.controller; property: "sheetBottomInset"; value: ScreenAdapter.bottomInset }
    Binding { target: root.controller; property: "sheetUnit"; value: root.unit }
    Binding { target: root.controller; property: "sheetPageHeight"; value: root.pageHeight }

    Rectangle {
        anchors.fill: parent
        radius: 12
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0xc1 / 255, 0xde / 255, 0xf8 / 255, 1 / 255) }
            GradientStop { position: 1; color: AppTheme.vehicleSheetGradient }
        }
    }

    // A drag anywhere on the sheet (its taps are tap handlers, which let a drag go on to this
    // handler) moves the sheet first and its content after: up, the sheet
    // grows to its largest height and then the content scrolls; down, the content scrolls back
    // to its top and then the sheet shrinks to its smallest. The content never takes the drag
    // itself, so a sheet dragged down over a long stop list still grows back.
    function dragBy(delta) {
        if (delta < 0) {
            const grow = Math.min(-delta, root.dragged);
            root.dragged -= grow;
            flick.contentY = Math.min(flick.contentY - delta - grow, Math.max(0, flick.contentHeight - flick.height));
        } else {
            const scroll = Math.min(delta, flick.contentY);
            flick.contentY -= scroll;
            root.dragged = Math.min(root.maxHeight - root.minHeight, root.dragged + delta - scroll);
        }
    }

    DragHandler {
        id: drag

        target: null
        yAxis.enabled: true
        xAxis.enabled: false
        property real lastY: 0
        onActiveChanged: drag.lastY = 0
        onTranslationChanged: {
            root.dragBy(drag.translation.y - drag.lastY);
            drag.lastY = drag.translation.y;
        }
    }

    Flickable {
        id: flick

        objectName: "sheetContent"
        anchors.fill: parent
        anchors.margins: 12
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        interactive: false
        clip: true

        Column {
            id: column

            width: flick.width
            spacing: 12

            // Legend and refresh.
            Item {
                width: column.width
                height: 44

                Rectangle {
                    width: 76
                    height: 44
                    radius: 6
                    color: AppTheme.white95

                    Column {
                        anchors.centerIn: parent
                        spacing: 2

                        Repeater {
                            model: [["qrc:/assets/images/vehicle_marker.png", "车辆"], ["qrc:/assets/images/st_master_avatar.png", "自己"]]

                            delegate: Row {
                                id: legendRow

                                required property var modelData

                                spacing: 6

                                Image {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 16
                                    height: 16
                                    source: legendRow.modelData[0]
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: legendRow.modelData[1]
                                    color: AppTheme.textPrimary
                                    font.pixelSize: 12
                                }
                            }
                        }
                    }
                }
                Rectangle {
                    objectName: "refreshButton"
                    anchors.right: parent.right
                    width: 40
                    height: 40
                    radius: 6
                    color: AppTheme.white95

                    TintedSvgIcon {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        source: "qrc:/assets/svg/refresh_icon.svg"
                        color: AppTheme.textPrimary
                    }
                    TapHandler {
                        onTapped: root.controller.runAction("refresh")
                    }
                }
            }

            // The trip card.
            Rectangle {
                objectName: "tripCard"
                width: column.width
                height: root.trip.started ? started.implicitHeight + 24 : 56
                radius: 8
                color: "white"

                Row {
                    objectName: "routeButton"
                    visible: !root.trip.started
                    anchors.centerIn: parent
                    spacing: 6

                    TintedSvgIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        source: "qrc:/assets/svg/add_icon.svg"
                        color: AppTheme.textPrimary
                    }
                    Text {
                        text: "路线"
                        color: AppTheme.textPrimary
                        font.pixelSize: 17
                        font.bold: true
                    }
                }
                TapHandler {
                    enabled: !root.trip.started
                    onTapped: root.controller.runAction("route")
                }

                Column {
                    id: started

                    visible: root.trip.started
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 8

                    Rectangle {
                        objectName: "stopList"
                        width: started.width
                        height: stops.implicitHeight + 12
                        radius: 5
                        color: "transparent"
                        border.width: 1
                        border.color: AppTheme.border

                        Column {
                            id: stops

                            y: 6
                            x: 10
                            width: parent.width - 20

                            Repeater {
                                model: root.trip.rows

                                delegate: Item {
                                    id: stopRow

                                    required property var modelData
                                    required property int index

                                    objectName: "stopRow"
                                    width: stops.width
                                    height: (stopRow.modelData.tall ? 40 : 20) * root.unit + 10

                                    // The band behind the last stop reached, across the whole box,
                                    // at the top of this row.
                                    Rectangle {
                                        objectName: "highlight"
                                        readonly property int lastArrived: root.trip.lastArrivedIndex
                                        visible: stopRow.index === lastArrived
                                        x: -stops.x
                                        y: 0
                                        z: -1
                                        width: stops.width + 2 * stops.x
                                        height: Math.min(30, stopRow.height)
                                        radius: lastArrived === 0 ? 5 : 0
                                        color: lastArrived < 1 || root.trip.expanded ? AppTheme.tripLineActive : "transparent"
                                    }

                                    Rectangle {
                                        id: dot

                                        y: 9
                                        width: 10
                                        height: 10
                                        radius: 5
                                        color: stopRow.modelData.finished ? AppTheme.greyTranslucent : AppTheme.greenTranslucent
                                        border.width: stopRow.modelData.arrived ? 2 : 0
                                        border.color: AppTheme.green
                                    }
                                    Rectangle {
                                        visible: stopRow.modelData.connector === "line"
                                        x: 4
                                        anchors.top: dot.bottom
                                        anchors.bottom: parent.bottom
                                        width: 2.5
                                        color: stopRow.modelData.finished ? AppTheme.greyTranslucent : AppTheme.greenTranslucent
                                    }
                                    CoverEffectWidget {
                                        objectName: "coverEffect"
                                        visible: stopRow.modelData.connector === "cover"
                                        x: 4
                                        anchors.top: dot.bottom
                                        unit: root.unit
                                    }
                                    // The name gives way to the count; both stay on one line
                                    // inside the box, the name at the left and the count at the right.
                                    NamedFigure {
                                        x: 20
                                        y: 4
                                        width: stopRow.width - 20
                                        alignment: Qt.AlignJustify
                                        spacing: 8
                                        nameObjectName: "stopName"
                                        figureObjectName: "stopCount"
                                        name: UIUtil.oneLine(stopRow.modelData.name)
                                        figure: UIUtil.oneLine(stopRow.modelData.cnt)
                                        color: AppTheme.textPrimary
                                        namePixelSize: 16
                                        nameWeight: Font.DemiBold
                                        pixelSize: 14
                                    }
                                }
                            }
                            Item {
                                objectName: "toggle"
                                visible: root.trip.toggleText !== ""
                                width: stops.width
                                height: 28

                                Text {
                                    objectName: "toggleText"
                                    anchors.centerIn: parent
                                    text: root.trip.toggleText + (root.trip.expanded ? " ▲" : " ▼")
                                    color: AppTheme.textSecondary
                                    font.pixelSize: 14
                                }
                                TapHandler {
                                    onTapped: root.controller.runAction("toggle")
                                }
                            }
                        }
                    }
                    Item {
                        width: started.width
                        height: 40

                        Row {
                            objectName: "editStops"
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6

                            TintedSvgIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 18
                                height: 18
                                source: "qrc:/assets/svg/add_icon.svg"
                                color: AppTheme.textPrimary
                            }
                            Text {
                                text: "修改收货点"
                                color: AppTheme.textPrimary
                                font.pixelSize: 16
                            }
                            TapHandler {
                                onTapped: root.controller.runAction("route")
                            }
                        }
                        CustomButton {
                            objectName: "cancelTrip"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            outlined: true
                            onTapped: root.controller.runAction("cancelTrip")
                        }
                    }
                }
            }

            // The state card and the action buttons.
            Rectangle {
                objectName: "stateCard"
                width: column.width
                height: stateColumn.implicitHeight + 24
                radius: 8
                color: "white"

                Column {
                    id: stateColumn

                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 14

                    Row {
                        spacing: 14

                        Row {
                            spacing: 4
                            TintedSvgIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 16
                                height: 16
                                source: "qrc:/assets/svg/vehicle_status_icon.svg"
                                color: AppTheme.primaryColor
                            }
                            Text {
                                objectName: "stateText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.card.stateText
                                color: AppTheme.textPrimary
                                font.pixelSize: 14
                            }
                        }
                        Row {
                            spacing: 4
                            Item {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 21.5 * root.unit
                                height: 11.5 * root.unit
                                Image {
                                    anchors.fill: parent
                                    source: root.card.batteryImage
                                }
                                Image {
                                    objectName: "batteryFlash"
                                    visible: root.card.charging
                                    anchors.centerIn: parent
                                    width: 19 * root.unit
                                    height: 11.5 * root.unit
                                    source: "qrc:/assets/svg/battery_flash.svg"
                                }
                            }
                            Text {
                                objectName: "batteryText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.card.batteryText
                                color: root.card.charging ? AppTheme.primaryColor : AppTheme.textPrimary
                                font.pixelSize: 14
                            }
                        }
                        Row {
                            spacing: 4
                            TintedSvgIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 16
                                height: 16
                                source: "qrc:/assets/svg/cabinet_status_icon.svg"
                                color: AppTheme.primaryColor
                            }
                            Text {
                                objectName: "lockText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.card.lockText
                                color: AppTheme.textPrimary
                                font.pixelSize: 14
                            }
                        }
                        Row {
                            visible: root.card.hasLatency
                            spacing: 4
                            TintedSvgIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 16
                                height: 16
                                source: "qrc:/assets/svg/wifi_icon.svg"
                                color: AppTheme.primaryColor
                            }
                            Text {
                                objectName: "latencyText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.card.latency
                                color: AppTheme.textPrimary
                                font.pixelSize: 14
                            }
                        }
                    }

                    Row {
                        width: stateColumn.width

                        Repeater {
                            model: root.controller.buttons

                            delegate: Column {
                                id: action

                                required property var modelData

                                objectName: "action_" + action.modelData.key
                                width: stateColumn.width / 4
                                spacing: 6

                                IconPanelButton {
                                    objectName: "actionButton"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    unit: root.unit
                                    icon: action.modelData.icon
                                    color: action.modelData.color
                                    busy: action.modelData.busy
                                    disabled: action.modelData.disabled
                                    onTapped: root.controller.runAction(action.modelData.key)
                                }
                                Text {
                                    objectName: "actionLabel"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: action.modelData.label
                                    color: action.modelData.labelGrey ? AppTheme.actionLabelGrey : AppTheme.textPrimary
                                    font.pixelSize: 14
                                    font.bold: true
                                }
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: ScreenAdapter.bottomInset }
        }
    }
}
