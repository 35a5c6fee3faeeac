pragma ComponentBehavior: Bound
import QtQuick
import App

// The notification history "通知记录": the 7-day note, then a pull-to-refresh list of cards
// (time, number, status, message) that loads the next page at its end.
Rectangle {
    id: root

    required property NotifyHistoryController controller

    color: AppTheme.pageBackgroundGrey

    component CardLine: Item {
        id: line

        property string label
        property string value
        property int maxLines: 1
        property bool divider: true

        width: parent ? parent.width : 0
        height: Math.max(40, valueText.implicitHeight + 20)

        Text {
            id: labelText

            x: 14
            y: 10
            text: line.label
            color: AppTheme.textTertiary
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
        }
        Text {
            id: valueText

            objectName: "value"
            anchors.left: labelText.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 14
            y: 10
            text: UIUtil.paragraph(line.value)
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
            wrapMode: Text.Wrap
            maximumLineCount: line.maxLines
            elide: Text.ElideRight
        }
        Rectangle {
            visible: line.divider
            anchors.bottom: parent.bottom
            x: 14
            width: parent.width - 28
            height: 1
            color: AppTheme.divider
        }
    }

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: "通知记录"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    Rectangle {
        id: note

        anchors.top: bar.bottom
        width: parent.width
        height: 35
        color: AppTheme.noticeBackground

        Text {
            objectName: "note"
            anchors.centerIn: parent
            text: "仅显示最近7天的通知"
            color: AppTheme.noticeText
            font.family: AppTheme.fontFamily
            font.pixelSize: 13
        }
    }

    RefreshListView {
        id: list

        objectName: "recordList"
        anchors.top: note.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        spacing: 10
        model: root.controller.cards
        loads: root.controller.loads
        onRefreshRequested: root.controller.getData(true)
        onLoadMoreRequested: root.controller.getData(false)

        leadingSpace: 10

        delegate: Rectangle {
            id: card

            required property var record
            required property int index
            readonly property var modelData: card.record

            objectName: "record" + card.index
            x: 12
            width: ListView.view.width - 24
            height: lines.height
            radius: 8
            color: "white"

            Column {
                id: lines

                width: parent.width

                CardLine { objectName: "timeLine"; label: "通知时间"; value: card.modelData.time }
                CardLine { objectName: "phoneLine"; label: "通知号码"; value: card.modelData.phone }
                CardLine { objectName: "statusLine"; label: "通知状态"; value: card.modelData.status; maxLines: 20 }
                CardLine { objectName: "msgLine"; label: "通知内容"; value: card.modelData.msg; maxLines: 20; divider: false }
            }
        }
    }

    EmptyWidget {
        objectName: "emptyView"
        visible: list.count === 0
        anchors.top: note.bottom
    }
}
