pragma ComponentBehavior: Bound
import QtQuick
import App

// The splash page: the logo, 80 × 80 points in rounded corners, centred 80 points above the
// bottom edge. Sizes here are plain points, not scaled with the screen.
Rectangle {
    id: root

    required property SplashViewController controller

    color: AppTheme.splashBackground

    RoundedImage {
        objectName: "logo"
        width: 80
        height: 80
        radius: 5
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 80
        source: "qrc:/assets/images/logo.png"
    }
}
