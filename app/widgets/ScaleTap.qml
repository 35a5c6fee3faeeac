// Press feedback around a tappable element (the tab items of the home bars): the child shrinks
// while touched, swells and settles on a tap, and springs back when the touch is cancelled. The
// whole area takes touches, transparent parts included. tap() is emitted on every tap.
import QtQuick
import App

Item {
    id: root

    /// The element shown, scaled about its centre.
    default property alias content: holder.data
    readonly property ScaleTapState scaleTapState: tapState

    signal tap()

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    ScaleTapState {
        id: tapState
    }

    Item {
        id: holder

        objectName: "scaleTapContent"
        anchors.fill: parent
        scale: tapState.scale
    }

    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onPressedChanged: {
            if (pressed)
                tapState.press();
        }
        onTapped: {
            root.tap();
            tapState.tap();
        }
        onCanceled: tapState.cancel()
    }
}
