pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The people picker: the title, one row per butler of the list, and "全选/取消" / "确定" above
// the bottom safe-area inset.
PartRoundedRect {
    id: root

    required property SelectPeoplePopupViewState sheet

    implicitHeight: root.sheet.sheetHeight
    radius: 8
    roundBottom: false
    color: "white"

    Text {
        id: title

        objectName: "title"
        x: 15
        y: 10
        width: root.width - 30
        height: 40
        verticalAlignment: Text.AlignVCenter
        text: "可选管家（可多选）"
        color: AppTheme.textPrimary
        font.family: AppTheme.fontFamily
        font.pixelSize: 16
        font.bold: true
    }

    ListView {
        id: list

        objectName: "peopleList"
        anchors.top: title.bottom
        anchors.bottom: buttons.top
        width: root.width
        clip: true
        model: root.sheet.rows

        delegate: TransferPeopleItem {
            id: row

            required property var modelData
            required property int index

            objectName: "personRow" + row.index
            width: list.width
            name: row.modelData.name
            workingState: row.modelData.workingState
            ticked: row.modelData.ticked
            onTapped: root.sheet.toggle(row.index)
        }
    }

    Row {
        id: buttons

        readonly property real buttonWidth: (buttons.width - 15) / 2

        x: 15
        y: root.height - 5 - ScreenAdapter.bottomInset - 50 + 5
        width: root.width - 30
        height: 40
        spacing: 15

        Rectangle {
            objectName: "selectAllButton"
            width: buttons.buttonWidth
            height: 40
            radius: 8
            color: "white"
            border.width: 1
            border.color: AppTheme.primaryColor

            Text {
                anchors.centerIn: parent
                text: "全选/取消"
                color: AppTheme.primaryColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 16
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.sheet.toggleAll()
            }
        }
        Rectangle {
            objectName: "confirmButton"
            width: buttons.buttonWidth
            height: 40
            radius: 8
            color: AppTheme.primaryColor

            Text {
                anchors.centerIn: parent
                text: "确定"
                color: "white"
                font.family: AppTheme.fontFamily
                font.pixelSize: 16
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.sheet.confirm()
            }
        }
    }
}
