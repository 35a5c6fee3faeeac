pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The map-app chooser: "百度地图" and "高德地图" in one rounded group, then "取消". A choice
// leaves the sheet open.
Item {
    id: root

    required property MapSheetState sheet

    component MapRow: PartRoundedRect {
        id: mapRow

        required property string label
        required property url icon

        signal tapped()

        width: column.width
        height: 50
        radius: 8

        Row {
            anchors.centerIn: parent
            spacing: 10

            Image {
                width: 36
                height: 36
                source: mapRow.icon
                fillMode: Image.PreserveAspectFit
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: mapRow.label
                color: AppTheme.primaryColor
                font.family: AppTheme.fontFamily
                font.pixelSize: root.sheet.textSize
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: mapRow.tapped()
        }
    }

    // Ends 10 points above the bottom safe-area inset.
    implicitHeight: column.implicitHeight + 10 + ScreenAdapter.bottomInset

    Column {
        id: column

        x: 15
        width: root.width - 30

        MapRow {
            objectName: "baiduRow"
            label: "百度地图"
            icon: "qrc:/assets/images/baidu_icon.png"
            roundBottom: false
            onTapped: root.sheet.chooseBaidu()
        }
        Rectangle {
            width: column.width
            height: 0.5
            color: AppTheme.sheetBackground
        }
        MapRow {
            objectName: "amapRow"
            label: "高德地图"
            icon: "qrc:/assets/images/amap_icon.png"
            roundTop: false
            onTapped: root.sheet.chooseAmap()
        }
        Item {
            width: 1
            height: 15
        }
        Rectangle {
            objectName: "cancelRow"
            width: column.width
            height: 50
            radius: 8
            color: "white"

            Text {
                anchors.centerIn: parent
                text: "取消"
                color: AppTheme.danger
                font.family: AppTheme.fontFamily
                font.pixelSize: root.sheet.textSize
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.sheet.cancel()
            }
        }
    }
}
