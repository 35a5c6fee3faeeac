// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import PageKit
import App

// The trip records: the range (or the filter summary) with "筛选", the totals, and the trips as
// cards in a pull-to-refresh list that loads more pages.
Rectangle {
    id: root

    required property TravelRecordController controller

    readonly property real unit: ScreenAdapter.scaleWidth
    readonly property real textUnit: ScreenAdapter.scaleText

    color: AppTheme.pageBackgroundList

    CenteredTitleBar {
        id: bar

        objectName: "titleBar"
        z: 1
        title: "行程记录"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()

        Row {
            objectName: "statisticsButton"
            anchors.right: parent.right
            anchors.rightMargin: 15 * root.unit
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4 * root.unit

            TintedSvgIcon {
                objectName: "statisticsIcon"
                anchors.verticalCenter: parent.verticalCenter
                width: 18 * root.unit
                height: 18 * root.unit
                source: "qrc:/assets/svg/statistics_normal.svg"
                color: AppTheme.primaryColor
            }
            Text {
                objectName: "statisticsText"
                anchors.verticalCenter: parent.verticalCenter
                text: "统计"
                color: AppTheme.primaryColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 15 * root.textUnit
            }

            TapHandler {
                onTapped: root.controller.goStatistics()
            }
        }
    }

    Rectangle {
        id: header

        objectName: "header"
        anchors.top: bar.bottom
        width: parent.width
        height: column.height + 16 * root.unit
        color: "white"

        Column {
            id: column

            x: 15 * root.unit
            y: 8 * root.unit
            width: parent.width - 30 * root.unit
            spacing: 6 * root.unit

            Item {
                width: parent.width
                height: Math.max(range.height, summary.height)

                Text {
                    id: range

                    objectName: "range"
                    visible: root.controller.filterEmpty
                    text: root.controller.startDate + " - " + root.controller.endDate + " ▼"
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16 * root.textUnit
                    font.bold: true

                    TapHandler {
                        onTapped: root.controller.datePick()
                    }
                }
                Column {
                    id: summary

                    objectName: "filterSummary"
                    visible: !root.controller.filterEmpty
                    spacing: 2 * root.unit

                    Text {
                        text: root.controller.startDate + " - " + root.controller.endDate
                        color: AppTheme.primaryColor
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 14 * root.textUnit
                    }
                    Row {
                        spacing: 6 * root.unit

                        Text {
                            objectName: "summaryLine"
                            text: UIUtil.oneLine(root.controller.filterSummary)
                            color: AppTheme.primaryColor
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 14 * root.textUnit
                        }
                        Text {
                            objectName: "resetFilter"
                            text: "✕"
                            color: AppTheme.primaryColor
                            font.pixelSize: 14 * root.textUnit

                            TapHandler {
                                onTapped: root.controller.resetFilter()
                            }
                        }
                    }
                }
                Text {
                    objectName: "filterButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "筛选 ▼"
                    color: root.controller.filterEmpty ? AppTheme.textPrimary : AppTheme.primaryColor
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 15 * root.textUnit

                    TapHandler {
                        onTapped: root.controller.goFilter()
                    }
                }
            }
            Text {
                objectName: "totals"
                text: root.controller.totalsText
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: 13 * root.textUnit
            }
        }
    }

    RefreshListView {
        id: list

        objectName: "recordList"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        spacing: 10 * root.unit
        leadingSpace: 10 * root.unit
        model: root.controller.cards
        emptyDelegate: EmptyWidget {
            emptyString: "当月暂无数据"
        }
        loads: root.controller.loads
        onRefreshRequested: root.controller.getData(true, false)
        onLoadMoreRequested: root.controller.loadMore()

        delegate: Rectangle {
            id: card

            required property var trip
            required property int index
            readonly property var modelData: trip

            objectName: "recordCard" + index
            x: 10 * root.unit
            width: list.width - 20 * root.unit
            height: cardColumn.height + 24 * root.unit
            radius: 8 * root.unit
            color: "white"

            Column {
                id: cardColumn

                x: 12 * root.unit
                y: 12 * root.unit
                width: parent.width - 24 * root.unit
                spacing: 10 * root.unit

                Item {
                    width: parent.width
                    height: 22 * root.unit

                    Row {
                        id: timeRow

                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4 * root.unit

                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 14 * root.unit
                            height: width
                            sourceSize: Qt.size(width * 2, height * 2) // qmllint disable type
                            source: "qrc:/assets/svg/clock_icon.svg"
                        }
                        Text {
                            objectName: "time"
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.modelData.time
                            color: AppTheme.textSecondary
                            font.pixelSize: 13 * root.textUnit
                        }
                    }
                    Text {
                        objectName: "vehicle"
                        anchors.left: timeRow.right
                        anchors.leftMargin: 10 * root.unit
                        anchors.right: statusText.left
                        anchors.rightMargin: 8 * root.unit
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight
                        text: UIUtil.oneLine(card.modelData.vehicle)
                        color: AppTheme.textPrimary
                        font.pixelSize: 14 * root.textUnit
                        font.bold: true
                    }
                    Text {
                        id: statusText

                        objectName: "status"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.modelData.statusText + " ›"
                        color: card.modelData.statusColor
                        font.pixelSize: 15 * root.textUnit
                    }
                }

                Rectangle {
                    width: parent.width
                    height: stops.height + 12 * root.unit
                    radius: 6 * root.unit
                    color: AppTheme.insetBackground

                    Column {
                        id: stops

                        x: 8 * root.unit
                        y: 6 * root.unit
                        width: parent.width - 16 * root.unit

                        Repeater {
                            model: card.modelData.stops

                            delegate: Item {
                                id: stop

                                required property var modelData
                                required property int index

                                width: stops.width
                                height: 28 * root.unit

                                Image {
                                    id: pin

                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 12 * root.unit
                                    height: 14 * root.unit
                                    source: "qrc:/assets/public/marker.png"
                                    fillMode: Image.PreserveAspectFit
                                }
                                Text {
                                    objectName: "stopName"
                                    anchors.left: pin.right
                                    anchors.leftMargin: 4 * root.unit
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: ScreenAdapter.screenWidth - (stop.modelData.arrive !== "" ? 180 : 100) * root.unit
                                    elide: Text.ElideRight
                                    text: UIUtil.oneLine(stop.modelData.name)
                                    color: AppTheme.textPrimary
                                    font.pixelSize: 13 * root.textUnit
                                }
                                Text {
                                    objectName: "stopArrive"
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: stop.modelData.arrive
                                    color: AppTheme.textTertiary
                                    font.pixelSize: 12 * root.textUnit
                                }
                                Rectangle {
                                    visible: stop.index < card.modelData.stops.length - 1
                                    anchors.bottom: parent.bottom
                                    width: parent.width
                                    height: 1
                                    color: AppTheme.divider
                                }
                            }
                        }
                    }
                }

                Row {
                    width: parent.width

                    Repeater {
                        model: [[card.modelData.distance, "行驶里程"], [card.modelData.duration, "行驶时长"],
                                [card.modelData.speed, "平均速度"], [card.modelData.consumption, "电量消耗"]]

                        delegate: Column {
                            required property var modelData

                            width: cardColumn.width / 4
                            spacing: 2 * root.unit

                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: parent.modelData[0]
                                color: AppTheme.textPrimary
                                font.pixelSize: 14 * root.textUnit
                                font.bold: true
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: parent.modelData[1]
                                color: AppTheme.textTertiary
                                font.pixelSize: 12 * root.textUnit
                            }
                        }
                    }
                }
            }

            TapHandler {
                onTapped: root.controller.goDetail(card.index)
            }
        }
    }
}
