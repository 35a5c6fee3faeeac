// The one-thumb joystick: a disc of `size` with a grid face, a wave that rises with the
// deflection and a knob that follows the finger. Every position is reported through
// changed(x, y, distance, angle); a lift or a lost touch reports (0, 0, 0, 0). The decisions are
// JoystickState's; this file lays the layers out and feeds it the pan.
pragma ComponentBehavior: Bound
import QtQuick
import App

Item {
    id: root

    /// Edge of the touch square and diameter of the disc, in points.
    required property real size
    readonly property JoystickState joystickState: joy

    signal changed(real x, real y, real distance, real angle)

    width: root.size
    height: root.size

    JoystickState {
        id: joy

        size: root.size
        onReported: (x, y, distance, angle) => root.changed(x, y, distance, angle)
    }

    GridPainter {
        objectName: "grid"
        anchors.fill: parent
        gridSpacing: joy.gridSpacing
        ringInset: joy.ringInset
        arrow: joy.arrow
        pointerAngle: joy.pointerAngle
        forward: joy.forward
    }

    WaterWavePainter {
        id: wave

        objectName: "wave"
        anchors.fill: parent
        level: joy.waveLevel
        color: joy.waveColor

        NumberAnimation on phase {
            objectName: "waveAnimation"
            from: 0
            to: 1
            duration: 2000
            loops: Animation.Infinite
            running: root.visible
        }
    }

    Rectangle {
        id: knob

        objectName: "knob"
        width: joy.knobSize
        height: knob.width
        radius: knob.width / 2
        x: (root.size - knob.width) / 2 + joy.knobOffset.x
        y: (root.size - knob.height) / 2 + joy.knobOffset.y
        color: AppTheme.primaryColor

        Image {
            anchors.centerIn: parent
            width: knob.width * 0.55
            height: knob.height * 0.55
            sourceSize: Qt.size(width, height) // qmllint disable type
            source: "qrc:/assets/svg/r_Icon.svg"
        }
    }

    DragHandler {
        id: pan

        objectName: "pan"
        target: null
        // A lift and a touch taken by another gesture both end the drag here.
        onActiveChanged: {
            if (pan.active)
                joy.startPosition();
            else
                joy.endPosition();
        }
        onCentroidChanged: {
            if (pan.active)
                joy.updatePosition(pan.centroid.position);
        }
    }

    Component.onCompleted: joy.setUp()
}
