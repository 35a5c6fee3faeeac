pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The placeholder page "/home".
Rectangle {
    id: root

    required property HomeController controller

    color: "white"

    CenteredTitleBar {
        id: bar

        title: "HomeView"
        z: 1
    }

    Text {
        objectName: "message"
        anchors.centerIn: parent
        text: "HomeView is working"
        color: AppTheme.bodyTextColor
        font.family: AppTheme.fontFamily
        font.pixelSize: 20 * ScreenAdapter.scaleText
    }
}
