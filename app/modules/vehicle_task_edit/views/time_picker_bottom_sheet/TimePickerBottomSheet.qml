pragma ComponentBehavior: Bound
import QtQuick
import App

// The return-time picker: "定时返程" over rows of 48, the highlighted one in blue with a check
// circle, and a draggable thumb beside the list. A tap on a row closes the sheet with it.
Rectangle {
    id: root

    required property TimePickerBottomSheetState sheet

    width: parent ? parent.width : 375
    height: 500
    implicitHeight: 500
    radius: 10
    color: "white"

    // The lower corners stay square.
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: root.radius
        color: "white"
    }

    Text {
        id: title

        objectName: "sheetTitle"
        y: 16
        anchors.horizontalCenter: parent.horizontalCenter
        text: "定时返程"
        color: AppTheme.textPrimary
        font.pixelSize: 17
        font.bold: true
    }

    ListView {
        id: list

        objectName: "timeList"
        anchors.top: title.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.sheet.timeSlots
        Component.onCompleted: Qt.callLater(() => { // qmllint disable type
            const offset = root.sheet.afterFirstLayout();
            if (offset >= 0)
                list.contentY = Math.min(offset, Math.max(0, list.contentHeight - list.height));
        })

        delegate: Rectangle {
            id: row

            required property string modelData
            required property int index
            readonly property bool selected: root.sheet.selectedIndex === row.index

            objectName: "timeRow"
            width: list.width
            height: 48
            color: row.selected ? AppTheme.rowSelectedBackground : "white"

            Rectangle {
                visible: row.modelData === "取货完成，立即返回"
                width: parent.width
                height: 0.5
                color: AppTheme.border
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 0.5
                color: AppTheme.border
            }
            Rectangle {
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                radius: 9
                color: row.selected ? AppTheme.primaryColor : "transparent"
                border.width: row.selected ? 0 : 1.5
                border.color: AppTheme.textHint

                Text {
                    visible: row.selected
                    anchors.centerIn: parent
                    text: "✓"
                    color: "white"
                    font.pixelSize: 12
                }
            }
            Text {
                objectName: "timeText"
                x: 50
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData
                color: row.selected ? AppTheme.primaryColor : "black"
                font.pixelSize: 16
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.sheet.choose(row.index)
            }
        }
    }

    // The thumb: follows the list, and drags it.
    Rectangle {
        id: thumb

        objectName: "scrollThumb"
        readonly property real track: list.height - thumb.height
        readonly property real range: Math.max(1, list.contentHeight - list.height)
        visible: list.contentHeight > list.height
        anchors.right: parent.right
        anchors.rightMargin: 4
        y: list.y + thumb.track * Math.min(1, Math.max(0, list.contentY / thumb.range))
        width: 6
        height: 60
        radius: 3
        color: Qt.rgba(0x08 / 255, 0x55 / 255, 0xF2 / 255, 102 / 255)

        DragHandler {
            id: thumbDrag

            target: null
            xAxis.enabled: false
            property real startY: 0
            onActiveChanged: if (active) thumbDrag.startY = list.contentY
            onTranslationChanged: list.contentY = Math.max(0, Math.min(thumb.range,
                thumbDrag.startY + thumbDrag.translation.y / Math.max(1, thumb.track) * thumb.range))
        }
    }
}
