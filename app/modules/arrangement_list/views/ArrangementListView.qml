// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import App

// The shift schedule of one day: a header card per shift ("班次", the day label and the shift's
// time), then a card per person on it (name, work-type tag, time on line, arrow). Pulling the
// list down reloads; the calendar icon picks another day.
Rectangle {
    id: root

    required property ArrangementListController controller

    color: AppTheme.pageBackground

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        z: 1
        title: "排班考勤"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()

        Item {
            objectName: "calendarButton"
            anchors.right: parent.right
            width: 50
            height: parent.height

            Image {
                anchors.centerIn: parent
                width: 22
                height: 22
                source: "qrc:/assets/svg/calendar_icon.svg"
                sourceSize: Qt.size(44, 44) // qmllint disable type
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.onSelectedDay()
            }
        }
    }

    RefreshListView {
        id: list

        objectName: "shiftList"
        anchors.top: bar.bottom
        anchors.topMargin: 1
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        loadMoreEnabled: false
        model: root.controller.rows
        emptyDelegate: EmptyWidget {}
        // The load runs under the loading overlay; the indicator does not wait for it.
        onRefreshRequested: {
            root.controller.fetchData();
            list.finishRefresh();
        }

        delegate: Item {
            id: row

            required property var modelData
            required property int index
            readonly property bool isHeader: row.modelData.kind === "header"
            // No tag when the server did not say which.
            readonly property bool hasWorkType: !row.isHeader && row.modelData.isPartTime !== null
                                                && row.modelData.isPartTime !== undefined

            width: list.width
            height: row.isHeader ? 54 : 60

            Item {
                objectName: row.isHeader ? "shiftHeader" : ""
                visible: row.isHeader
                anchors.fill: parent

                Rectangle {
                    y: 10
                    width: parent.width
                    height: 44
                    color: "white"

                    Row {
                        id: shiftTitle

                        x: 15
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6

                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 15
                            height: 15
                            source: "qrc:/assets/svg/arrange_title_icon.svg"
                            sourceSize: Qt.size(30, 30) // qmllint disable type
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "班次"
                            color: AppTheme.textPrimary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 16
                            font.bold: true
                        }
                    }
                    Text {
                        objectName: row.isHeader ? "shiftTime" : ""
                        anchors.right: parent.right
                        anchors.rightMargin: 15
                        anchors.verticalCenter: parent.verticalCenter
                        // One line from the right margin back to "班次"; a long time ends in an
                        // ellipsis.
                        width: Math.max(0, Math.min(implicitWidth, parent.width - 15 - shiftTitle.x - shiftTitle.width - 12))
                        horizontalAlignment: Text.AlignRight
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        text: row.isHeader ? UIUtil.oneLine(row.modelData.timeText) : ""
                        color: AppTheme.textSecondary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 14
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        x: 15
                        width: parent.width - 30
                        height: 1
                        color: AppTheme.divider
                    }
                }
            }

            Rectangle {
                objectName: row.isHeader ? "" : "personCard"
                visible: !row.isHeader
                anchors.fill: parent
                color: "white"

                Row {
                    id: nameLine

                    x: 15
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Text {
                        objectName: row.isHeader ? "" : "personName"
                        anchors.verticalCenter: parent.verticalCenter
                        // One line up to the times on the right; a long name ends in an ellipsis.
                        width: Math.max(0, Math.min(implicitWidth, timesLine.x - nameLine.x - 2 * nameLine.spacing
                                                                   - (row.hasWorkType ? workType.width + nameLine.spacing : 0)))
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        text: row.isHeader ? "" : UIUtil.oneLine(row.modelData.name)
                        color: AppTheme.textPrimary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 17
                    }
                    WorkTypeTag {
                        id: workType

                        objectName: row.isHeader ? "" : "personWorkType"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.hasWorkType
                        isPartTime: row.modelData.isPartTime === true
                    }
                }
                Row {
                    id: timesLine

                    anchors.right: parent.right
                    anchors.rightMargin: 15
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Text {
                        objectName: row.isHeader ? "" : "onlineText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.isHeader ? "" : row.modelData.onlineText
                        color: AppTheme.textSecondary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 14
                    }
                    TintedImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 14
                        source: "qrc:/assets/public/arrow_right.png"
                        tint: AppTheme.textTertiary
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    x: 15
                    width: parent.width - 30
                    height: 1
                    color: AppTheme.dividerLight
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: !row.isHeader
                    onClicked: {
                        if (row.modelData.userId !== null && row.modelData.userId !== undefined)
                            root.controller.openPerson(row.modelData.userId);
                    }
                }
            }
        }
    }
}
