// The app's loading overlay: the loading car in a clear box at the centre, over a clear mask
// that lets touches through to the page. It fades in and out; the car exists only while the
// overlay is on screen, so its pictures and loops start afresh each time.
// No "pragma ComponentBehavior: Bound" here: Qt 6.4's Loader refuses a bound inline component.
import QtQuick
import App

Item {
    id: root

    readonly property bool showing: root.opacity > 0

    // Bound once made, so that an overlay made while it is asked for still fades in.
    opacity: 0
    visible: root.showing
    Component.onCompleted: root.opacity = Qt.binding(() => OverlayState.loadingVisible ? 1 : 0)

    Behavior on opacity {
        NumberAnimation {
            duration: OverlayState.fadeDuration
        }
    }

    Rectangle {
        id: mask

        anchors.fill: parent
        color: OverlayState.maskColor
    }

    Rectangle {
        id: box

        objectName: "loadingBox"
        anchors.centerIn: parent
        width: Math.max(OverlayState.indicatorSize, car.implicitWidth)
        height: Math.max(OverlayState.indicatorSize, car.implicitHeight)
        radius: OverlayState.loadingRadius
        color: OverlayState.loadingBackgroundColor

        Loader {
            id: car

            objectName: "carLoader"
            anchors.centerIn: parent
            active: root.showing
            sourceComponent: CarLoadingNew {
                objectName: "carLoading"
            }
        }
    }
}
