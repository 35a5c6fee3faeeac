pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The date picker in its white sheet box: the title "日期选择" with the close icon, the weekday
// row, the scrolling months (each title stays at the top while its month scrolls by), and the
// bottom panel with the chosen dates and "确认查询".
PartRoundedRect {
    id: root

    required property DatePickerState picker

    readonly property real screenHeight: ScreenAdapter.screenHeight
    readonly property real inset: ScreenAdapter.bottomInset
    readonly property real cellWidth: (root.width - 30) / 7
    readonly property real cellHeight: 40
    readonly property real titleHeight: 30

    implicitHeight: root.screenHeight * root.picker.boxHeightRatio
    radius: 8
    roundBottom: false
    color: "white"

    Item {
        id: titleRow

        objectName: "titleRow"
        width: root.width
        height: 40

        Text {
            objectName: "title"
            x: 15
            anchors.verticalCenter: parent.verticalCenter
            text: "日期选择"
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
            font.bold: true
        }
        Item {
            objectName: "closeIcon"
            anchors.right: parent.right
            width: 45
            height: parent.height

            Image {
                anchors.centerIn: parent
                width: 15
                height: 15
                source: "qrc:/assets/public/sheet_close.png"
                fillMode: Image.PreserveAspectFit
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.picker.close()
            }
        }
    }

    Item {
        id: calendar

        objectName: "calendar"
        anchors.top: titleRow.bottom
        width: root.width
        height: Math.max(0, root.screenHeight * 0.8 - 160 - root.inset)
        clip: true

        Row {
            id: weekdayRow

            objectName: "weekdayRow"
            height: 30

            Repeater {
                model: root.picker.weekdays

                delegate: Rectangle {
                    id: weekday

                    required property var modelData

                    width: root.width / 7
                    height: 30
                    color: "white"

                    Text {
                        anchors.centerIn: parent
                        text: weekday.modelData.text
                        color: weekday.modelData.red ? "red" : Qt.rgba(0, 0, 0, 0.87)
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 14
                        font.bold: true
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: AppTheme.divider
                    }
                }
            }
        }

        ListView {
            id: months

            objectName: "monthList"
            anchors.top: weekdayRow.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            model: root.picker.months
            boundsBehavior: Flickable.StopAtBounds

            // Moves the list to its last month once, after it is laid out.
            function scrollToEndOnce() {
                if (root.picker.scrolledToEnd || months.count === 0 || months.height <= 0)
                    return;
                months.forceLayout();
                months.positionViewAtEnd();
                root.picker.markScrolledToEnd();
            }
            onHeightChanged: Qt.callLater(months.scrollToEndOnce) // qmllint disable type
            onCountChanged: Qt.callLater(months.scrollToEndOnce) // qmllint disable type
            Component.onCompleted: Qt.callLater(months.scrollToEndOnce) // qmllint disable type

            delegate: Column {
                id: monthItem

                required property var modelData
                required property int index
                readonly property int rows: Math.ceil((monthItem.modelData.blanks + monthItem.modelData.days) / 7)

                objectName: "month" + monthItem.index
                width: months.width
                // Sized up front, so that the list knows its length before the grids are laid out.
                height: root.titleHeight + monthItem.rows * (root.cellHeight + 4)

                Rectangle {
                    width: parent.width
                    height: root.titleHeight
                    color: "white"

                    Text {
                        anchors.centerIn: parent
                        text: monthItem.modelData.title
                        color: Qt.rgba(0, 0, 0, 0.87)
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 15
                        font.bold: true
                    }
                }
                Grid {
                    x: 15
                    height: monthItem.rows * (root.cellHeight + 4)
                    columns: 7
                    rowSpacing: 4
                    bottomPadding: 4

                    Repeater {
                        model: monthItem.modelData.blanks + monthItem.modelData.days

                        delegate: Item {
                            id: cellItem

                            required property int index
                            readonly property int day: cellItem.index - monthItem.modelData.blanks + 1
                            readonly property var look: cellItem.day > 0
                                ? (root.picker.revision, root.picker.cell(monthItem.modelData.year,
                                                                          monthItem.modelData.month,
                                                                          cellItem.day))
                                : null

                            objectName: cellItem.day > 0 ? "day-" + monthItem.modelData.year + "-"
                                                           + monthItem.modelData.month + "-" + cellItem.day
                                                         : ""
                            width: root.cellWidth
                            height: root.cellHeight

                            Item {
                                visible: cellItem.look !== null
                                anchors.fill: parent
                                anchors.margins: cellItem.look ? cellItem.look.margin : 0

                                // The fill drawn opaque and faded as one layer, so the halves that
                                // square off the corners do not darken where they overlap.
                                Item {
                                    id: fillLayer

                                    readonly property color fill: cellItem.look ? cellItem.look.background : "white"
                                    readonly property color solid: Qt.rgba(fillLayer.fill.r, fillLayer.fill.g, fillLayer.fill.b, 1)

                                    anchors.fill: parent
                                    opacity: fillLayer.fill.a
                                    layer.enabled: fillLayer.opacity < 1

                                    Rectangle {
                                        anchors.fill: parent
                                        radius: 8
                                        color: fillLayer.solid
                                    }
                                    Rectangle {
                                        // Squares off the left corners.
                                        visible: cellItem.look !== null && !cellItem.look.curvedLeft
                                        width: parent.width / 2
                                        height: parent.height
                                        color: fillLayer.solid
                                    }
                                    Rectangle {
                                        // Squares off the right corners.
                                        visible: cellItem.look !== null && !cellItem.look.curvedRight
                                        x: parent.width / 2
                                        width: parent.width / 2
                                        height: parent.height
                                        color: fillLayer.solid
                                    }
                                }
                                Text {
                                    objectName: "dayNumber"
                                    anchors.centerIn: parent
                                    text: cellItem.look ? cellItem.look.text : ""
                                    color: cellItem.look ? cellItem.look.color : "black"
                                    font.family: AppTheme.fontFamily
                                    font.pixelSize: 15 // 14.5 rounded: pixel sizes are whole
                                    font.bold: true
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                enabled: cellItem.day > 0
                                onClicked: root.picker.tap(monthItem.modelData.year,
                                                           monthItem.modelData.month, cellItem.day)
                            }
                        }
                    }
                }
            }
        }

        // The title of the month at the top of the list, pushed up by the next month's title.
        Rectangle {
            id: stickyTitle

            readonly property int topIndex: months.indexAt(10, months.contentY + 1)
            readonly property Item nextMonth: months.itemAtIndex(stickyTitle.topIndex + 1)

            objectName: "stickyTitle"
            visible: stickyTitle.topIndex >= 0
            y: months.y + (stickyTitle.nextMonth
                           ? Math.min(0, stickyTitle.nextMonth.y - months.contentY - root.titleHeight)
                           : 0)
            width: months.width
            height: root.titleHeight
            color: "white"

            Text {
                anchors.centerIn: parent
                text: stickyTitle.topIndex >= 0 && stickyTitle.topIndex < root.picker.months.length
                      ? root.picker.months[stickyTitle.topIndex].title : ""
                color: Qt.rgba(0, 0, 0, 0.87)
                font.family: AppTheme.fontFamily
                font.pixelSize: 15
                font.bold: true
            }
        }
    }

    Rectangle {
        id: panel

        objectName: "bottomPanel"
        anchors.top: calendar.bottom
        width: root.width
        height: 120 + root.inset
        color: "white"
        border.width: 1
        border.color: AppTheme.divider

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            spacing: root.width / 4

            Column {
                spacing: 2

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "起始日期"
                    color: AppTheme.textCaption
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 14
                }
                Text {
                    objectName: "startText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: 24
                    verticalAlignment: Text.AlignVCenter
                    text: root.picker.startText
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 17
                }
            }
            Column {
                spacing: 2

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "结束日期"
                    color: AppTheme.textCaption
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 14
                }
                Text {
                    objectName: "endText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: 24
                    verticalAlignment: Text.AlignVCenter
                    text: root.picker.endText.length > 0 ? root.picker.endText : "未选择"
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: root.picker.endText.length > 0 ? 17 : 13
                }
            }
        }

        Rectangle {
            objectName: "confirmButton"
            x: 15
            y: 120 - 10 - 44
            width: root.width - 30
            height: 44
            radius: 5
            color: root.picker.confirmActive ? AppTheme.primaryColor : AppTheme.greyLight

            Text {
                anchors.centerIn: parent
                text: "确认查询"
                color: "white"
                font.family: AppTheme.fontFamily
                font.pixelSize: 17
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.picker.confirm()
            }
        }
    }
}
