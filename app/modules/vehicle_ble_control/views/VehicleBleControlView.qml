import QtQuick
import App

// The landscape Bluetooth control page: "旋转中" until the screen is landscape, then the
// connection view until the vehicle grants control, and the panel (both built at once, so the
// panel starts the link with the page).
Rectangle {
    id: root

    required property VehicleBleControlController controller
    readonly property bool landscape: width > height

    color: "white"

    onLandscapeChanged: if (landscape) controller.showPanel()
    Component.onCompleted: if (landscape) controller.showPanel()

    Text {
        objectName: "rotatingText"
        anchors.centerIn: parent
        visible: !root.landscape
        text: "旋转中"
        font.pixelSize: 16
        color: "#333333"
    }

    BleConnectionView {
        objectName: "connectionLayer"
        anchors.fill: parent
        visible: root.landscape && !root.controller.controlObtained
        controller: root.controller
    }

    Loader {
        objectName: "panelLayer"
        anchors.fill: parent
        active: root.landscape && root.controller.panel !== null
        visible: root.controller.controlObtained
        sourceComponent: RemoteControlPanel {
            panel: root.controller.panel
            controller: root.controller
            bluetooth: true
        }
    }
}
