// The press-and-hold drive button of the landscape panels: the SVG `asset` at the button's size,
// in the primary colour while held. press() comes every 10 ms while held, release() when the
// press ends. The decisions are CustomPressImageBtnState's; this file feeds it the touch, with
// positions relative to the button, and the window's activation.
import QtQuick
import App

Item {
    id: root

    /// Path of the SVG ("assets/svg/direc_forward.svg").
    property string asset
    readonly property CustomPressImageBtnState pressState: pressState

    signal press()
    signal release()

    CustomPressImageBtnState {
        id: pressState

        asset: root.asset
        width: root.width
        height: root.height
        windowActive: root.Window.active
        onPress: root.press()
        onRelease: root.release()
    }

    TintedSvgIcon {
        objectName: "picture"
        anchors.fill: parent
        source: pressState.source
        color: pressState.tint
    }

    MouseArea {
        objectName: "touch"
        anchors.fill: parent
        onPressed: pressState.touchDown()
        onPositionChanged: mouse => pressState.touchMove(Qt.point(mouse.x, mouse.y))
        onReleased: pressState.touchUp()
        // A touch taken by another handler or the window ends the press too.
        onCanceled: pressState.touchCancel()
    }

    // Taken off the screen while held: the press ends with it.
    Component.onDestruction: {
        if (pressState.pressed)
            pressState.touchCancel();
    }
}
