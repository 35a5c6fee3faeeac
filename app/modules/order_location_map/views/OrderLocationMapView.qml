pragma ComponentBehavior: Bound
// The QML linter has no type information for the C++ types of some properties read here (the
// map plugin's markers and polylines, LoadState, 64-bit integers) and reports them as unknown.
// qmllint disable type
import QtQuick
import App

// "位置详情": the map with the start and delivery markers and the line between them, under a
// blank panel for the first half second.
Rectangle {
    id: root

    required property OrderLocationMapController controller

    color: "white"

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: "位置详情"
        leadingIcon: "qrc:/assets/svg/back_icon.svg"
        onLeadingTapped: root.controller.back()
    }

    Item {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        AppMapView {
            objectName: "map"
            anchors.fill: parent
            markers: root.controller.markers
            polylines: root.controller.polylines
            minZoom: 6
            maxZoom: 24
            myLocationEnabled: false
            onMapCreated: map => root.controller.onMapCreated(map)
        }

        Rectangle {
            objectName: "cover"
            anchors.fill: parent
            visible: root.controller.showMask
            color: "white"
        }
    }
}
