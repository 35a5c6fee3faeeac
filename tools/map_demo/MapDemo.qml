import QtQuick
import App

// A scene for looking at the map view by eye: markers of every kind, a dotted, a textured and a
// geodesic line, and buttons for camera moves. Not an app page. `pngIcons` (PNG bytes) is set by
// whoever loads the scene; without it those markers show the grey stand-in.
Rectangle {
    id: demo
    width: 390
    height: 844
    color: "white"

    property var pngIcons: []
    property int createdCount: 0
    property int movingCount: 0
    property int endedCount: 0
    property var lastEnded: null
    property string lastTapped: ""
    readonly property alias map: map

    readonly property real lat: 39.909187
    readonly property real lng: 116.397451

    function moveTo(animated, zoom, bearing) {
        map.moveCamera({ target: { lat: demo.lat, lng: demo.lng }, zoom: zoom, bearing: bearing, tilt: 0 }, animated)
    }

    AppMapView {
        id: map
        objectName: "demoMap"
        anchors.fill: parent
        minZoom: 3
        maxZoom: 25
        rotateGesturesEnabled: false
        tiltGesturesEnabled: false
        markers: [
            { id: "pin", position: { lat: demo.lat, lng: demo.lng }, icon: "assets/public/marker.png",
              anchor: [0.5, 1.0], title: "Bottom-centre anchor (asset)" },
            { id: "centred", position: { lat: demo.lat + 0.002, lng: demo.lng - 0.003 },
              icon: { bytes: demo.pngIcons[0] }, anchor: [0.5, 0.5], title: "Centre anchor (PNG bytes)" },
            { id: "rotated", position: { lat: demo.lat - 0.002, lng: demo.lng + 0.003 },
              icon: { bytes: demo.pngIcons[1] }, anchor: [0.5, 0.5], rotation: 45 },
            { id: "low", position: { lat: demo.lat - 0.0025, lng: demo.lng - 0.0025 },
              icon: { bytes: demo.pngIcons[2] }, anchor: [0.5, 0.5], zIndex: 1, title: "z 1" },
            { id: "high", position: { lat: demo.lat - 0.0027, lng: demo.lng - 0.0022 },
              icon: { bytes: demo.pngIcons[3] }, anchor: [0.5, 0.5], zIndex: 2, title: "z 2 (on top)" }
        ]
        polylines: ({
            dotted: { points: [{ lat: demo.lat + 0.004, lng: demo.lng - 0.005 }, { lat: demo.lat + 0.004, lng: demo.lng + 0.005 },
                               { lat: demo.lat + 0.001, lng: demo.lng + 0.006 }],
                      width: 7, color: "#FF9800", dotted: true },
            textured: { points: [{ lat: demo.lat - 0.005, lng: demo.lng - 0.005 }, { lat: demo.lat - 0.001, lng: demo.lng - 0.001 },
                                 { lat: demo.lat - 0.001, lng: demo.lng + 0.005 }],
                        width: 7, texture: "assets/public/texture.png" },
            geodesic: { points: [{ lat: demo.lat, lng: demo.lng }, { lat: 1.35, lng: 103.82 }, { lat: 51.5, lng: -0.12 }],
                        width: 4, color: "#3F51B5", geodesic: true }
        })
        onMapCreated: controller => {
            demo.createdCount++
            controller.setRenderFps(60)
        }
        onCameraMoved: demo.movingCount++
        onCameraMoveEnded: position => {
            demo.endedCount++
            demo.lastEnded = position
        }
        onMarkerTapped: id => demo.lastTapped = id
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 24
        spacing: 8
        Repeater {
            model: [
                { label: "Animated", run: () => demo.moveTo(true, 16, 0) },
                { label: "Plain", run: () => demo.moveTo(false, 15, 0) },
                { label: "Bearing 30", run: () => demo.moveTo(true, 16, 30) },
                { label: "World", run: () => demo.moveTo(true, 3, 0) }
            ]
            delegate: Rectangle {
                width: 84
                height: 36
                radius: 8
                color: "#CC333333"
                Text {
                    anchors.centerIn: parent
                    text: modelData.label
                    color: "white"
                    font.pixelSize: 13
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: modelData.run()
                }
            }
        }
    }
}
