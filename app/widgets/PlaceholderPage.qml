pragma ComponentBehavior: Bound
import QtQuick

// The page of a route whose screen is not built yet: it shows the page's name.
Rectangle {
    id: root
    required property QtObject controller
    color: "#F5F6FA"

    Text {
        anchors.centerIn: parent
        text: root.controller ? root.controller.title : ""
        color: "#333333"
        font.pixelSize: 18
    }
}
