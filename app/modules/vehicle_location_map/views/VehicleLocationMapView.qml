import QtQuick
import App

// The vehicle location map: one position with its marker, the mask until the map has settled.
Rectangle {
    id: root

    required property VehicleLocationMapController controller

    color: "white"

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        z: 2
        title: "车辆位置详情"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    Item {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true

        AppMapView {
            objectName: "map"
            anchors.fill: parent
            markers: root.controller.markers
            minZoom: 6
            maxZoom: 24
            myLocationEnabled: false
            myLocationIcon: "assets/public/mine_marker.png"
            onMapCreated: mapController => root.controller.onMapCreated(mapController)
            onCameraMoved: position => root.controller.onCameraMoved(position)
        }
        Rectangle {
            objectName: "mask"
            anchors.fill: parent
            color: "white"
            visible: root.controller.mask
        }
    }
}
