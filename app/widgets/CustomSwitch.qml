// The on/off switch of the control panels: 59 × 35, "开" and "关" in white under a sliding white
// thumb that holds `thumb`. Bind `value` to the panel's value; changed(value) asks for a new
// one. A tap flips the switch at once; a horizontal fling towards the other side only asks, and
// a refused change snaps back when the panel sets its value again. The decisions are
// CustomSwitchState's.
import QtQuick
import App

Rectangle {
    id: root

    /// On or off as the panel holds it.
    property alias value: switchState.value
    /// Drawn centred inside the thumb (the panels' mode icons).
    property Item thumb
    readonly property CustomSwitchState switchState: switchState

    signal changed(bool value)

    width: 59
    height: 35
    radius: 16.5
    color: switchState.fill

    CustomSwitchState {
        id: switchState

        onChanged: value => root.changed(value)
    }

    Text {
        objectName: "onLabel"
        x: 7.5
        anchors.verticalCenter: parent.verticalCenter
        text: "开"
        color: "white"
        font.pixelSize: 13
    }
    Text {
        objectName: "offLabel"
        anchors.right: parent.right
        anchors.rightMargin: 7.5
        anchors.verticalCenter: parent.verticalCenter
        text: "关"
        color: "white"
        font.pixelSize: 13
    }

    Rectangle {
        id: thumbDisc

        objectName: "thumb"
        x: switchState.thumbX
        y: 1
        width: 33
        height: 33
        radius: 16.5
        color: "white"

        Behavior on x {
            NumberAnimation {
                duration: 200
                // ease-in-out
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
            }
        }
    }

    function placeThumb() {
        if (!root.thumb)
            return;
        root.thumb.parent = thumbDisc;
        root.thumb.anchors.centerIn = thumbDisc;
    }
    onThumbChanged: root.placeThumb()
    Component.onCompleted: root.placeThumb()

    TapHandler {
        objectName: "tap"
        onTapped: switchState.tap()
    }

    DragHandler {
        id: drag

        objectName: "drag"
        target: null
        yAxis.enabled: false
        property real lastVelocity: 0
        onCentroidChanged: {
            if (drag.active)
                drag.lastVelocity = drag.centroid.velocity.x;
        }
        onActiveChanged: {
            if (drag.active)
                drag.lastVelocity = 0;
            else
                switchState.dragEnd(drag.lastVelocity);
        }
    }
}
