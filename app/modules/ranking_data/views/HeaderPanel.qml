pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The ranking page's store data: the period's title (with the picked range's chip for the custom
// range), then a bordered box with the on-time rate (overall and per order origin), the delivered
// and overtime items, and the cells of the outside courier, self pick-up and cancelled orders.
Item {
    id: root

    required property RankingDataController controller

    readonly property real unit: ScreenAdapter.scaleWidth
    readonly property real textUnit: ScreenAdapter.scaleText
    readonly property color lineColor: AppTheme.divider
    readonly property color textColor: AppTheme.textPrimary

    objectName: "headerPanel"
    implicitHeight: content.height + 10 * unit

    component BottomCell: Item {
        id: cell

        property string label
        property int count

        signal tapped()

        height: parent.height

        Column {
            anchors.centerIn: parent
            spacing: 4 * root.unit

            Text {
                objectName: "count"
                anchors.horizontalCenter: parent.horizontalCenter
                text: cell.count
                color: root.textColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 16 * root.textUnit
                font.weight: Font.DemiBold
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 2 * root.unit

                Text {
                    objectName: "label"
                    anchors.verticalCenter: parent.verticalCenter
                    text: cell.label
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 13 * root.textUnit
                }
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10 * root.unit
                    height: width
                    source: "qrc:/assets/public/arrow_right.png"
                    fillMode: Image.PreserveAspectFit
                }
            }
        }
        TapHandler {
            onTapped: cell.tapped()
        }
    }

    component CellDivider: Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: 20 * root.unit
        color: root.lineColor
    }

    Column {
        id: content

        x: 15 * root.unit
        width: root.width - 30 * root.unit
        topPadding: 12 * root.unit
        spacing: 10 * root.unit

        Item {
            width: parent.width
            height: 26 * root.unit

            Text {
                objectName: "panelTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: UIUtil.oneLine(root.controller.panelTitle)
                color: root.textColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 16 * root.textUnit
                font.weight: Font.DemiBold
            }

            Rectangle {
                objectName: "dateChip"
                visible: root.controller.customRange
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: dateText.implicitWidth + 20 * root.unit
                height: parent.height
                radius: height / 2
                color: AppTheme.primaryPale

                Text {
                    id: dateText

                    objectName: "dateRange"
                    anchors.centerIn: parent
                    text: root.controller.dateRangeText
                    color: AppTheme.primaryColor
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 13 * root.textUnit
                }
                TapHandler {
                    onTapped: root.controller.selectDataPeriod()
                }
            }
        }

        Rectangle {
            objectName: "dataBox"
            width: parent.width
            height: box.height
            radius: 8 * root.unit
            border.width: 1
            border.color: root.lineColor

            Column {
                id: box

                width: parent.width

                // The on-time rate band.
                Column {
                    width: parent.width
                    topPadding: 14 * root.unit
                    bottomPadding: 6 * root.unit
                    spacing: 10 * root.unit

                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 4 * root.unit

                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16 * root.unit
                            height: width
                            sourceSize: Qt.size(width * 2, height * 2) // qmllint disable type
                            source: "qrc:/assets/svg/clock_icon.svg"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "配送准时率 "
                            color: root.textColor
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 14 * root.textUnit
                        }
                        Text {
                            objectName: "onTimeRate"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.controller.onTimeRateText
                            color: root.controller.onTimeRateLow ? AppTheme.urgent : root.textColor
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 16 * root.textUnit
                            font.weight: Font.DemiBold
                        }
                    }

                    Row {
                        id: origins

                        // The controller's cells, read once for the row and its cells.
                        readonly property var cells: root.controller.onTimeRateCells

                        objectName: "originRow"
                        visible: origins.cells.length >= 2
                        x: 10 * root.unit
                        width: parent.width - 20 * root.unit

                        Repeater {
                            model: origins.cells.length >= 2 ? origins.cells : []

                            Item {
                                id: originCell

                                required property var modelData
                                required property int index

                                objectName: "originCell"
                                width: origins.width / origins.cells.length
                                height: 20 * root.unit

                                // The origin gives way to its rate in a narrow cell.
                                NamedFigure {
                                    objectName: "originText"
                                    anchors.centerIn: parent
                                    width: parent.width - 4 * root.unit
                                    alignment: Qt.AlignHCenter
                                    spacing: 3 * root.unit
                                    name: UIUtil.oneLine(originCell.modelData.name)
                                    figure: UIUtil.oneLine(originCell.modelData.rate)
                                    color: AppTheme.textSecondary
                                    pixelSize: 12 * root.textUnit
                                }
                                Rectangle {
                                    objectName: "originBorder"
                                    visible: originCell.index < origins.cells.length - 1
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 1
                                    height: 12 * root.unit
                                    color: root.lineColor
                                }
                            }
                        }
                    }
                }

                // Delivered and overtime.
                Row {
                    width: parent.width
                    height: 70 * root.unit

                    HeaderDataItem {
                        objectName: "deliveredItem"
                        width: (parent.width - 1) / 2
                        height: parent.height
                        label: "配送完成›"
                        count: root.controller.deliveredCount
                        onTapped: root.controller.gotoDetailList(root.controller.periodIndex, 0)
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 1
                        height: 30 * root.unit
                        color: root.lineColor
                    }
                    HeaderDataItem {
                        objectName: "overtimeItem"
                        width: (parent.width - 1) / 2
                        height: parent.height
                        label: "超时完成›"
                        count: root.controller.overtimeCount
                        onTapped: root.controller.gotoDetailList(root.controller.periodIndex, 1)
                    }
                }

                Rectangle {
                    x: 12 * root.unit
                    width: parent.width - 24 * root.unit
                    height: 1
                    color: root.lineColor
                }

                // The outside courier (unrestricted users only), self pick-up and cancelled.
                Row {
                    id: bottomRow

                    readonly property int cells: root.controller.notLimited ? 3 : 2
                    readonly property real cellWidth: (width - (cells - 1)) / cells

                    width: parent.width
                    height: 60 * root.unit

                    BottomCell {
                        objectName: "externalCell"
                        visible: root.controller.notLimited
                        width: bottomRow.cellWidth
                        label: "蜂鸟完成"
                        count: root.controller.externalElemeCount
                        onTapped: root.controller.gotoDetailList(root.controller.periodIndex, 5)
                    }
                    CellDivider {
                        objectName: "externalDivider"
                        visible: root.controller.notLimited
                    }
                    BottomCell {
                        objectName: "selfTakenCell"
                        width: bottomRow.cellWidth
                        label: "自提完成"
                        count: root.controller.selfTakenCount
                        onTapped: root.controller.gotoDetailList(root.controller.periodIndex, 6)
                    }
                    CellDivider {}
                    BottomCell {
                        objectName: "canceledCell"
                        width: bottomRow.cellWidth
                        label: "订单取消"
                        count: root.controller.canceledCount
                        onTapped: root.controller.gotoDetailList(root.controller.periodIndex, 4)
                    }
                }
            }
        }
    }
}
