pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// Today's store data: the title row with the way to the ranking page, then a bordered box with
// the on-time rate (overall and per order origin), the delivered and overtime items, and the
// in-progress and cancelled counts.
Item {
    id: root

    required property StatisticsController controller

    readonly property real unit: ScreenAdapter.scaleWidth
    readonly property real textUnit: ScreenAdapter.scaleText
    readonly property color lineColor: AppTheme.divider
    readonly property color textColor: AppTheme.textPrimary
    readonly property color mutedColor: AppTheme.textTertiary

    objectName: "headerPanel"
    implicitHeight: content.height + 10 * unit

    Column {
        id: content

        x: 15 * root.unit
        width: root.width - 30 * root.unit
        topPadding: 12 * root.unit
        spacing: 10 * root.unit

        Item {
            width: parent.width
            height: 24 * root.unit

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "今日门店数据(单）"
                color: root.textColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 16 * root.textUnit
                font.weight: Font.DemiBold
            }

            Row {
                objectName: "rankingLink"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                height: parent.height

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "更多 "
                    color: root.mutedColor
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 13 * root.textUnit
                }
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 12 * root.unit
                    height: width
                    source: "qrc:/assets/public/arrow_right.png"
                    fillMode: Image.PreserveAspectFit
                }
                TapHandler {
                    onTapped: root.controller.goRankingData()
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
                                id: cell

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
                                    name: UIUtil.oneLine(cell.modelData.name)
                                    figure: UIUtil.oneLine(cell.modelData.rate)
                                    color: AppTheme.textSecondary
                                    pixelSize: 12 * root.textUnit
                                }
                                Rectangle {
                                    objectName: "originBorder"
                                    visible: cell.index < origins.cells.length - 1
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

                // In progress and cancelled.
                Row {
                    width: parent.width
                    height: 46 * root.unit

                    Item {
                        objectName: "unfinishedCell"
                        width: (parent.width - 1) / 2
                        height: parent.height

                        Row {
                            anchors.centerIn: parent
                            spacing: 4 * root.unit

                            Text {
                                objectName: "unfinishCount"
                                anchors.baseline: unfinishLabel.baseline
                                text: root.controller.unfinishCount
                                color: root.textColor
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 16 * root.textUnit
                                font.weight: Font.DemiBold
                            }
                            Text {
                                id: unfinishLabel

                                anchors.verticalCenter: parent.verticalCenter
                                text: "进行中"
                                color: AppTheme.textSecondary
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 13 * root.textUnit
                            }
                        }
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 1
                        height: 20 * root.unit
                        color: root.lineColor
                    }
                    Item {
                        objectName: "canceledCell"
                        width: (parent.width - 1) / 2
                        height: parent.height

                        Row {
                            anchors.centerIn: parent
                            spacing: 4 * root.unit

                            Text {
                                objectName: "canceledCount"
                                anchors.baseline: canceledLabel.baseline
                                text: root.controller.canceledCount
                                color: root.textColor
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 16 * root.textUnit
                                font.weight: Font.DemiBold
                            }
                            Text {
                                id: canceledLabel

                                anchors.verticalCenter: parent.verticalCenter
                                text: "订单取消"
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
                        TapHandler {
                            onTapped: root.controller.gotoDetailList(root.controller.periodIndex, 4)
                        }
                    }
                }
            }
        }
    }
}
