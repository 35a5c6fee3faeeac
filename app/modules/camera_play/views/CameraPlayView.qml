// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import App

// The camera page: the vehicle's name and shop as title, then its camera tiles once the room
// information has arrived.
Rectangle {
    id: root

    required property CameraPlayController controller

    color: "white"

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: root.controller.title
        leadingIcon: "qrc:/assets/svg/back_icon.svg"
        onLeadingTapped: root.controller.back()
    }

    Loader {
        objectName: "videoArea"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        active: root.controller.hasRoom
        sourceComponent: Component {
            SimpleVideoCallView {
                controller: root.controller
            }
        }
    }
}
