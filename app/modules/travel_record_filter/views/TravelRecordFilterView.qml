// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import PageKit
import App

// The trip filter "筛选": the departure range, the vehicle chips (wrapping), the status chips,
// and "重置" / "确定" at the bottom.
Rectangle {
    id: root

    required property TravelRecordFilterController controller

    readonly property real unit: ScreenAdapter.scaleWidth
    readonly property real textUnit: ScreenAdapter.scaleText

    component Chip: Rectangle {
        id: chip

        property string label
        property bool selected
        /// The widest the chip may grow (its row's width); a longer label ends in "…".
        property real maxWidth: body.width

        signal tapped()

        width: Math.min(chipText.implicitWidth + 28 * root.unit, chip.maxWidth)
        height: 32 * root.unit
        radius: height / 2
        color: chip.selected ? AppTheme.chipSelectedBackground : "white"
        border.width: 1
        border.color: chip.selected ? AppTheme.primaryColor : AppTheme.borderInput

        Text {
            id: chipText

            anchors.centerIn: parent
            width: Math.min(implicitWidth, chip.width - 28 * root.unit)
            elide: Text.ElideRight
            text: UIUtil.oneLine(chip.label)
            color: chip.selected ? AppTheme.primaryColor : AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 14 * root.textUnit
        }
        TapHandler {
            onTapped: chip.tapped()
        }
    }

    component Heading: Text {
        color: AppTheme.textPrimary
        font.family: AppTheme.fontFamily
        font.pixelSize: 15 * root.textUnit
        font.weight: Font.Medium
    }

    color: "white"

    CenteredTitleBar {
        id: bar

        objectName: "titleBar"
        z: 1
        title: "筛选"
        shadow: false
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.close()

        Image {
            objectName: "closeIcon"
            anchors.right: parent.right
            anchors.rightMargin: 15 * root.unit
            anchors.verticalCenter: parent.verticalCenter
            width: 20 * root.unit
            height: width
            source: "qrc:/assets/public/sheet_close.png"
            fillMode: Image.PreserveAspectFit

            TapHandler {
                onTapped: root.controller.close()
            }
        }
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: buttons.top
        width: parent.width
        clip: true
        contentHeight: body.height + 20 * root.unit

        Column {
            id: body

            x: 15 * root.unit
            y: 10 * root.unit
            width: parent.width - 30 * root.unit
            spacing: 12 * root.unit

            Heading { text: "发车时间" }
            Row {
                objectName: "rangeRow"
                spacing: 8 * root.unit

                Repeater {
                    model: [root.controller.startDate, root.controller.endDate]

                    delegate: Row {
                        id: range

                        required property string modelData
                        required property int index

                        spacing: 8 * root.unit

                        Rectangle {
                            visible: range.index === 1
                            anchors.verticalCenter: parent.verticalCenter
                            width: 10 * root.unit
                            height: 1
                            color: AppTheme.textTertiary
                        }
                        Rectangle {
                            width: 130 * root.unit
                            height: 34 * root.unit
                            radius: 4 * root.unit
                            border.width: 1
                            border.color: AppTheme.borderInput

                            Text {
                                objectName: "rangeBox"
                                anchors.centerIn: parent
                                text: range.modelData
                                color: AppTheme.textPrimary
                                font.pixelSize: 14 * root.textUnit
                            }
                        }
                    }
                }
                TapHandler {
                    onTapped: root.controller.datePick()
                }
            }

            Heading { text: "车号" }
            Flow {
                objectName: "vehicleChips"
                width: parent.width
                spacing: 10 * root.unit

                Repeater {
                    model: root.controller.vehicleChips

                    delegate: Chip {
                        required property var modelData
                        required property int index

                        objectName: "vehicleChip" + index
                        label: modelData.name
                        selected: modelData.id !== undefined && modelData.id === root.controller.selectedVehicleId
                        onTapped: root.controller.tapVehicle(index)
                    }
                }
            }

            Heading { text: "状态" }
            Flow {
                width: parent.width
                spacing: 10 * root.unit

                Repeater {
                    model: ["全部", "进行中", "已完成", "取消"]

                    delegate: Chip {
                        required property string modelData
                        required property int index

                        objectName: "statusChip" + index
                        label: modelData
                        selected: root.controller.status === index - 1
                        onTapped: root.controller.tapStatus(index - 1)
                    }
                }
            }
        }
    }

    Row {
        id: buttons

        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12 * root.unit + ScreenAdapter.bottomInset
        x: 15 * root.unit
        width: parent.width - 30 * root.unit
        spacing: 12 * root.unit

        Rectangle {
            objectName: "resetButton"
            width: (buttons.width - buttons.spacing) / 2
            height: 44 * root.unit
            radius: 6 * root.unit
            border.width: 1
            border.color: AppTheme.primaryColor

            Text {
                anchors.centerIn: parent
                text: "重置"
                color: AppTheme.primaryColor
                font.pixelSize: 16 * root.textUnit
            }
            TapHandler {
                onTapped: root.controller.reset()
            }
        }
        Rectangle {
            objectName: "confirmButton"
            width: (buttons.width - buttons.spacing) / 2
            height: 44 * root.unit
            radius: 6 * root.unit
            color: AppTheme.primaryColor

            Text {
                anchors.centerIn: parent
                text: "确定"
                color: "white"
                font.pixelSize: 16 * root.textUnit
            }
            TapHandler {
                onTapped: root.controller.confirm()
            }
        }
    }
}
