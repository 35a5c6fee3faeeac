// The QML linter reads only the types the App module describes: the properties used here come
// from a C++ base class outside that description, so it would report them as unknown.
// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable type unqualified
import QtQuick
import App

// The landscape Bluetooth control page: "旋转中" until the screen is landscape, then the
// connection view until the vehicle grants control, and the panel (both built at once, so the
// panel starts the link with the page).
Rectangle {
    id: root

    required property VehicleBleControlController controller
    // Turned to landscape; a page that is still being laid out (height not set yet) is not.
    readonly property bool landscape: width > height && height > 0

    color: "white"

    // Decided once the layout has settled, so a passing size never starts the link.
    function syncOrientation() {
        if (landscape)
            controller.showPanel();
    }
    onLandscapeChanged: Qt.callLater(syncOrientation)
    Component.onCompleted: Qt.callLater(syncOrientation)

    Text {
        objectName: "rotatingText"
        anchors.centerIn: parent
        visible: !root.landscape
        text: "旋转中"
        font.pixelSize: 16
        color: AppTheme.textPrimary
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
            blePanel: root.controller.panel
            onKeyControlSwitched: on => root.controller.setKeyControl(on)
            onSafetySwitched: on => root.controller.requestSafety(on)
        }
    }
}
