pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The station picker "选择站点": a row of 50 per station with its tick, and the bar with "确定"
// fixed at the bottom above the safe area.
Rectangle {
    id: root

    required property SelectStationPageController controller

    color: "white"

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: "选择站点"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    ListView {
        objectName: "stationList"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        bottomMargin: confirmBar.height
        clip: true
        model: root.controller.rows

        delegate: Item {
            id: row

            required property var modelData
            required property int index

            objectName: "stationRow" + row.modelData.id
            width: ListView.view.width
            height: 50

            Image {
                objectName: "tick"
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 15
                height: 15
                source: row.modelData.checked ? "qrc:/assets/public/checked.png" : "qrc:/assets/public/uncheck.png"
            }
            Text {
                x: 41
                width: parent.width - 57
                anchors.verticalCenter: parent.verticalCenter
                text: UIUtil.oneLine(row.modelData.name)
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: 15
                elide: Text.ElideRight
            }
            Rectangle {
                anchors.bottom: parent.bottom
                x: 16
                width: parent.width - 16
                height: 1
                color: AppTheme.dividerInset
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.toggle(row.index)
            }
        }
    }

    Rectangle {
        id: confirmBar

        anchors.bottom: parent.bottom
        width: parent.width
        height: 60 + ScreenAdapter.bottomInset
        color: "white"

        Rectangle {
            width: parent.width
            height: 1
            color: AppTheme.divider
        }
        Rectangle {
            objectName: "confirmButton"
            x: 16
            y: 8
            width: parent.width - 32
            height: 44
            radius: 6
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
                onClicked: root.controller.confirm()
            }
        }
    }
}
