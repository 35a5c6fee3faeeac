// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import App

// One person's attendance: the month's time on line, the day's shifts and time on line, and the
// day's timeline of going on line (primary) and off line (red), drawn inside the page's list with
// a line from the first indicator to the last.
Rectangle {
    id: root

    required property AttendanceRecordController controller

    color: AppTheme.pageBackground

    // A white card: a title at the left, a value at the right.
    component Card: Rectangle {
        id: card

        property string title
        property string value
        property real valueSize: 14

        width: parent ? parent.width : 0
        height: 50
        color: "white"

        Text {
            objectName: "cardTitle"
            x: 15
            anchors.verticalCenter: parent.verticalCenter
            text: card.title
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
        }
        Text {
            objectName: "cardValue"
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, card.width * 0.6)
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
            text: UIUtil.oneLine(card.value)
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: card.valueSize
        }
    }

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

    ListView {
        id: list

        objectName: "recordList"
        anchors.top: bar.bottom
        anchors.topMargin: 1
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: root.controller.timeline

        header: Column {
            width: list.width
            bottomPadding: 8

            Card {
                objectName: "monthCard"
                title: "本月在线时长"
                value: root.controller.monthText
            }
            Item {
                width: 1
                height: 8
            }
            Card {
                objectName: "shiftsCard"
                title: root.controller.dayLabel + "班次"
                value: root.controller.shiftsText
            }
            Item {
                width: 1
                height: 1
            }
            Card {
                objectName: "dayCard"
                title: root.controller.dayLabel + "在线时长"
                value: root.controller.dayText
                valueSize: 15
            }
        }

        delegate: Rectangle {
            id: row

            required property var modelData
            required property int index
            readonly property real lineX: row.width * 0.09

            objectName: "timelineRow" + row.index
            width: list.width
            height: 50
            color: "white"

            // The line runs from the first indicator to the last: no part above the first, none
            // below the last.
            Rectangle {
                objectName: "lineAbove"
                visible: row.index > 0
                x: row.lineX - width / 2
                width: 1.5
                height: row.height / 2
                color: AppTheme.primaryColor
            }
            Rectangle {
                objectName: "lineBelow"
                visible: row.index < list.count - 1
                x: row.lineX - width / 2
                y: row.height / 2
                width: 1.5
                height: row.height - row.height / 2
                color: AppTheme.primaryColor
            }
            Rectangle {
                objectName: "indicator"
                x: row.lineX - width / 2
                y: (row.height - height) / 2
                width: 10
                height: 20
                color: row.modelData.online ? AppTheme.primaryColor : "red"
            }
            Item {
                id: content

                implicitHeight: Math.max(statusText.implicitHeight, timeText.implicitHeight)
                x: row.lineX + 8
                y: (row.height - content.height) / 2
                width: row.width - content.x - 15
                height: content.implicitHeight

                Text {
                    id: statusText

                    objectName: "statusText"
                    text: row.modelData.statusText
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 14
                }
                Text {
                    id: timeText

                    objectName: "timeText"
                    anchors.right: parent.right
                    anchors.verticalCenter: statusText.verticalCenter
                    text: row.modelData.timeText
                    color: AppTheme.textMeta
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
    }
}
