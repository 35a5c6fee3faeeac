// The QML linter reads only the types the App module describes: the properties used here come
// from a C++ base class outside that description, so it would report them as unknown.
// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable type unqualified
import QtQuick
import App

// The cellular control page: "旋转中" while the screen is portrait; in landscape the loading
// view until the vehicle grants control, then the control panel (both layers exist from the
// first landscape build, so the drive starts behind the loading view).
Rectangle {
    id: root

    required property VehicleControlController controller
    // Turned to landscape; a page that is still being laid out (height not set yet) is not.
    readonly property bool landscape: width > height && height > 0
    // The panel the screen shows. It keeps the last panel while that is being removed, so the
    // panel's screen goes (with the Loader) before the panel object does.
    property RemoteControlPanelState panel: null

    color: "white"

    // Decided once the layout has settled, so a passing size never starts or ends a drive.
    function syncOrientation() {
        controller.setLandscape(landscape);
        if (controller.panel)
            panel = controller.panel;
    }
    onLandscapeChanged: Qt.callLater(syncOrientation)
    Component.onCompleted: Qt.callLater(syncOrientation)

    Connections {
        target: root.controller
        function onPanelChanged() {
            if (root.controller.panel)
                root.panel = root.controller.panel;
        }
    }

    Text {
        objectName: "rotatingText"
        anchors.centerIn: parent
        visible: !root.landscape
        text: "旋转中"
        font.pixelSize: 16
        color: AppTheme.textPrimary
    }

    Item {
        objectName: "loadingLayer"
        anchors.fill: parent
        visible: root.landscape && !root.controller.controlObtained

        Column {
            anchors.centerIn: parent
            spacing: 12

            AnimatedImage {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 80
                height: 80
                source: "qrc:/assets/images/loading.gif"
                fillMode: Image.PreserveAspectFit
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "遥控加载中"
                font.pixelSize: 14
                color: AppTheme.textSecondary
            }
        }
    }

    Loader {
        objectName: "panelLayer"
        anchors.fill: parent
        active: root.landscape && root.controller.panel !== null
        visible: root.controller.controlObtained
        sourceComponent: RemoteControlPanel {
            cellularPanel: root.panel
            onKeyControlSwitched: on => root.controller.setKeyControl(on)
            onSafetySwitched: on => root.controller.requestSafety(on)
        }
    }
}
