// The QML linter reads only the types the App module describes: the properties used here come
// from a C++ base class outside that description, so it would report them as unknown.
// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable type unqualified
import QtQuick
import App

// The portrait Bluetooth control page: the connection view until the vehicle grants control,
// then the joystick panel (both built at once, so the panel starts the link with the page).
Rectangle {
    id: root

    required property VehicleBleControlNewController controller

    color: "white"

    Component.onCompleted: controller.showPanel()

    BleConnectionView {
        objectName: "connectionLayer"
        anchors.fill: parent
        visible: !root.controller.controlObtained
        controller: root.controller
    }

    Loader {
        objectName: "panelLayer"
        anchors.fill: parent
        active: root.controller.panel !== null
        visible: root.controller.controlObtained
        sourceComponent: BlePortraitPanel {
            panel: root.controller.panel
            controller: root.controller
        }
    }
}
