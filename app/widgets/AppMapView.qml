// PlatformView is registered from C++ when the engine starts (Toolkit), so the QML linter has no
// type information for it or for what is set on it.
// The QML linter has no type information for the C++ types of some properties read here (the
// map plugin's markers and polylines, LoadState, 64-bit integers) and reports them as unknown.
// qmllint disable import type unqualified
import QtQuick
// PlatformView is registered from C++ when the engine starts; the linter cannot see it used.
import Toolkit // qmllint disable unused-imports
import App

// The map view of the app's pages: the platform's map with the page's markers and lines.
// Pages hand over their observable sets; only what changed reaches the map.
Item {
    id: root

    // A list of map markers (or plain maps { id, position: {lat, lng}, icon, anchor, ... }).
    property var markers: []
    // Lines by id (or a list of plain maps with an id).
    property var polylines: ({})
    property real minZoom: 3
    property real maxZoom: 20
    property bool rotateGesturesEnabled: true
    property bool tiltGesturesEnabled: true
    property bool myLocationEnabled: false
    property string myLocationIcon: ""
    readonly property var controller: bridge.controller
    readonly property alias view: platformView

    signal mapCreated(var controller)
    signal cameraMoved(var position)
    signal cameraMoveEnded(var position)
    signal locationChanged(var location)
    signal markerTapped(string id)

    // Moves the camera: { target: { lat, lng }, zoom, bearing, tilt }.
    function moveCamera(position, animated) {
        bridge.moveCamera(position, animated)
    }

    PlatformView {
        id: platformView
        anchors.fill: parent
        viewType: "bootvane/map_view"
    }

    MapViewBridge {
        id: bridge
        channelName: platformView.channelName
        markers: root.markers
        polylines: root.polylines
        minZoom: root.minZoom
        maxZoom: root.maxZoom
        rotateGesturesEnabled: root.rotateGesturesEnabled
        tiltGesturesEnabled: root.tiltGesturesEnabled
        myLocationEnabled: root.myLocationEnabled
        myLocationIcon: root.myLocationIcon
        onMapCreated: controller => root.mapCreated(controller)
        onCameraMoved: position => root.cameraMoved(position)
        onCameraMoveEnded: position => root.cameraMoveEnded(position)
        onLocationChanged: location => root.locationChanged(location)
        onMarkerTapped: id => root.markerTapped(id)
    }
}
