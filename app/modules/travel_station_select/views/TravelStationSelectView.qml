pragma ComponentBehavior: Bound
import QtQuick
import App

// The stop picker: one row per station, its name at the left; a tap returns it.
Rectangle {
    id: root

    required property TravelStationSelectController controller

    color: AppTheme.pageBackground

    CenteredTitleBar {
        id: bar

        objectName: "titleBar"
        z: 1
        title: "选择站点"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    ListView {
        objectName: "stationList"
        anchors.top: bar.bottom
        anchors.topMargin: 1
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        spacing: 1
        model: root.controller.names

        delegate: Rectangle {
            id: row

            required property string modelData
            required property int index

            objectName: "stationRow"
            width: ListView.view.width
            height: 50
            color: "white"

            Text {
                objectName: "stationName"
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - 32
                elide: Text.ElideRight
                text: UIUtil.oneLine(row.modelData)
                color: AppTheme.textPrimary
                font.pixelSize: 16
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.choose(row.index)
            }
        }
    }
}
