// The steering wheel of the control panels: fills a square, turns with one finger (see
// SteeringWheel2State), reports every turn as changed(value) from -1 (left) to 1 (right). It is
// drawn on a layer of its own, so turning it redraws only the wheel.
import QtQuick
import App

Item {
    id: root

    readonly property SteeringWheel2State wheelState: wheelState

    signal changed(real value)

    implicitWidth: 160
    implicitHeight: 160
    layer.enabled: true

    SteeringWheel2State {
        id: wheelState

        size: Math.min(root.width, root.height)
        onChanged: value => root.changed(value)
    }

    Image {
        objectName: "wheelImage"
        width: wheelState.size
        height: wheelState.size
        sourceSize: Qt.size(width, height) // qmllint disable type
        source: "qrc:/assets/svg/steering_wheel.svg"
        rotation: wheelState.angle * 180 / Math.PI
        transformOrigin: Item.Center
        smooth: true
    }

    MultiPointTouchArea {
        objectName: "wheelTouch"
        width: wheelState.size
        height: wheelState.size
        mouseEnabled: true
        onPressed: points => {
            for (const p of points)
                wheelState.touchDown(Qt.point(p.x, p.y));
        }
        onUpdated: points => {
            for (const p of points)
                wheelState.touchMoved(Qt.point(p.x, p.y));
        }
        onReleased: points => {
            for (const p of points)
                wheelState.touchUp();
        }
        onCanceled: points => {
            for (const p of points)
                wheelState.touchCancel();
        }
    }
}
