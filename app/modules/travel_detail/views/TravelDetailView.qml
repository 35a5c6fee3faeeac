pragma ComponentBehavior: Bound
// The QML linter has no type information for the C++ types of some properties read here (the
// map plugin's markers and polylines, LoadState, 64-bit integers) and reports them as unknown.
// qmllint disable type
import QtQuick
import App

// The trip detail: the selected segment's route and its two stops on the map, under a sheet
// that can be dragged from half the page to all of it and holds the trip's timeline.
Rectangle {
    id: root

    required property TravelDetailController controller

    readonly property real minExtent: 0.5
    readonly property real maxExtent: 1.0
    property real extent: minExtent

    color: "white"
    onExtentChanged: root.controller.sheetExtent = root.extent
    Component.onCompleted: root.controller.sheetExtent = root.extent

    CenteredTitleBar {
        id: bar

        objectName: "titleBar"
        z: 2
        title: root.controller.title
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()

        Text {
            objectName: "status"
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            text: root.controller.statusText
            color: root.controller.statusColor
            font.family: AppTheme.fontFamily
            font.pixelSize: 15
        }
    }

    Item {
        id: page

        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        AppMapView {
            id: map

            objectName: "map"
            anchors.fill: parent
            markers: root.controller.markers
            polylines: root.controller.polylines
            minZoom: 5
            maxZoom: 25
            rotateGesturesEnabled: false
            tiltGesturesEnabled: false
            myLocationEnabled: false
            myLocationIcon: "assets/public/location_icon.png"
            onMapCreated: mapController => root.controller.onMapCreated(mapController)
        }

        Rectangle {
            id: sheet

            objectName: "sheet"
            readonly property real cornerRadius: root.extent <= 0.95 ? 20 : 0

            anchors.bottom: parent.bottom
            width: parent.width
            height: page.height * root.extent
            radius: cornerRadius
            color: "white"
            border.color: AppTheme.borderSheet

            // Square lower corners under the rounded upper ones.
            Rectangle {
                anchors.bottom: parent.bottom
                x: 1
                width: parent.width - 2
                height: parent.height - sheet.cornerRadius
                color: "white"
            }

            // The sheet follows a drag until it is at its full height; then the list scrolls,
            // and a drag on the grab strip or past the list's top brings the sheet down again.
            DragHandler {
                id: drag

                objectName: "sheetDrag"
                target: null
                xAxis.enabled: false
                enabled: root.extent < root.maxExtent || list.atYBeginning
                property real startExtent: root.minExtent
                onActiveChanged: if (active) drag.startExtent = root.extent
                onTranslationChanged: {
                    if (!active)
                        return;
                    const next = drag.startExtent - drag.translation.y / Math.max(1, page.height);
                    root.extent = Math.max(root.minExtent, Math.min(root.maxExtent, next));
                }
            }

            Rectangle {
                objectName: "grabBar"
                y: 8
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 4
                radius: 2
                color: AppTheme.greyLight
            }

            ListView {
                id: list

                objectName: "timeline"
                anchors.fill: parent
                anchors.topMargin: 20
                clip: true
                interactive: root.extent >= root.maxExtent
                boundsBehavior: Flickable.StopAtBounds
                model: root.controller.timeline

                delegate: CustomTimelineTile {
                    required property var modelData
                    required property int index

                    objectName: "timelineRow" + index
                    width: list.width
                    row: modelData
                    segmentStart: index === root.controller.selectedSegment
                    segmentEnd: index === root.controller.selectedSegment + 1
                    onTapped: root.controller.tapRow(index)
                    onReceiverTapped: (name, phone) => root.controller.callReceiver(name, phone)
                }
            }
        }
    }
}
