pragma ComponentBehavior: Bound
// The QML linter has no type information for the C++ types of some properties read here (the
// map plugin's markers and polylines, LoadState, 64-bit integers) and reports them as unknown.
// qmllint disable type
import QtQuick
import PageKit
import App

// Every vehicle of the shop on the map, each marker's icon by working state; the legend at the
// bottom left and the refresh button at the bottom right.
Rectangle {
    id: root

    required property VehicleOverviewMapController controller

    color: "white"

    Rectangle {
        id: bar

        objectName: "titleBar"
        z: 1
        width: parent.width
        height: 56 * ScreenAdapter.scaleWidth
        color: "white"

        Item {
            objectName: "backButton"
            width: 50
            height: bar.height

            Image {
                anchors.centerIn: parent
                width: 22
                height: 22
                source: "qrc:/assets/public/back_arrow.png"
                fillMode: Image.PreserveAspectFit
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.back()
            }
        }

        Column {
            anchors.centerIn: parent
            width: bar.width - 100
            spacing: 2

            Text {
                objectName: "title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: UIUtil.oneLine(root.controller.shopName)
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: 17
                font.weight: Font.Medium
            }
            Text {
                objectName: "countLine"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                visible: root.controller.count > 0
                text: "共 " + root.controller.count + " 辆"
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: 13
            }
        }
    }

    AppMapView {
        id: map

        objectName: "map"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        markers: root.controller.markers
        minZoom: 5
        maxZoom: 25
        rotateGesturesEnabled: false
        tiltGesturesEnabled: false
        myLocationEnabled: true
        myLocationIcon: "assets/images/st_master_avatar.png"
        onMapCreated: mapController => root.controller.onMapCreated(mapController)
        onLocationChanged: location => root.controller.onLocationChanged(location)
    }

    Rectangle {
        objectName: "legend"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: 70
        height: 50
        radius: 8
        color: AppTheme.white95

        Column {
            anchors.centerIn: parent
            spacing: 4

            Repeater {
                model: [["qrc:/assets/images/vehicle_marker.png", "车辆"], ["qrc:/assets/images/st_master_avatar.png", "自己"]]

                delegate: Row {
                    id: entry

                    required property var modelData

                    spacing: 6

                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        source: entry.modelData[0]
                        fillMode: Image.PreserveAspectFit
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData[1]
                        color: AppTheme.textPrimary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 13
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "refreshButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: 40
        height: 40
        radius: 8
        color: AppTheme.white95

        TintedSvgIcon {
            anchors.centerIn: parent
            width: 22
            height: 22
            source: "qrc:/assets/svg/refresh_icon.svg"
            color: AppTheme.textPrimary
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.controller.getData(true)
        }
    }
}
