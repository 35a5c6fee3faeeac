pragma ComponentBehavior: Bound
// The QML linter has no type information for the C++ types of some properties read here (the
// map plugin's markers and polylines, LoadState, 64-bit integers) and reports them as unknown.
// qmllint disable type
import QtQuick
import PageKit
import App

// One vehicle of the shop on the map: the title bar (back, "name - shop", the camera button
// while the vehicle has cameras) over the map. Empty in landscape, the moment a landscape
// control page hands back to it.
Rectangle {
    id: root

    required property ThirdVehicleInfoController controller

    readonly property real unit: ScreenAdapter.scaleWidth
    readonly property bool landscape: root.width > root.height

    color: AppTheme.pageBackgroundVehicle

    Item {
        id: content

        objectName: "content"
        anchors.fill: parent
        visible: !root.landscape

        Rectangle {
            id: bar

            objectName: "titleBar"
            z: 2
            width: parent.width
            height: 56 * root.unit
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
                    onClicked: root.controller.runAction("back")
                }
            }
            Text {
                objectName: "title"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, bar.width - 110)
                elide: Text.ElideRight
                text: UIUtil.oneLine(root.controller.title)
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: 17
                font.weight: Font.Medium
            }
            Item {
                objectName: "cameraButton"
                visible: root.controller.cameraAble
                anchors.right: parent.right
                width: 40
                height: bar.height

                TintedSvgIcon {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    source: "qrc:/assets/svg/camera_play_icon.svg"
                    color: AppTheme.textPrimary
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.controller.runAction("camera")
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
            polylines: root.controller.polylines
            minZoom: 12
            maxZoom: 25
            rotateGesturesEnabled: false
            tiltGesturesEnabled: false
            myLocationEnabled: true
            myLocationIcon: "assets/images/st_master_avatar.png"
            onMapCreated: mapController => root.controller.onMapCreated(mapController)
            onLocationChanged: location => root.controller.onLocationChanged(location)
        }

        VehicleHeaderStrip {
            objectName: "headerStrip"
            anchors.top: bar.bottom
            width: parent.width
            header: root.controller.header
        }

        BottomSheetContent {
            objectName: "sheet"
            anchors.bottom: parent.bottom
            width: parent.width
            pageHeight: root.height
            controller: root.controller
            unit: root.unit
        }
    }
}
