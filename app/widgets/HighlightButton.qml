// The bordered push button of the control panels ("退出", "取消"): 94 × 35, fully rounded, a
// 1-point dark-blue border, filled with the primary colour while pressed. tapped() comes when
// the finger lifts on it; a touch that slides away only clears the highlight.
import QtQuick
import App

Rectangle {
    id: root

    /// The content, centred (a row of icon and text at every user).
    default property alias content: holder.data
    readonly property HighlightButtonState buttonState: buttonState

    signal tapped()

    width: 94
    height: 35
    radius: 17.5
    color: buttonState.fill
    border.width: 1
    border.color: AppTheme.navy

    HighlightButtonState {
        id: buttonState

        onTapped: root.tapped()
    }

    Item {
        id: holder

        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
    }

    TapHandler {
        objectName: "tap"
        onPressedChanged: {
            if (pressed)
                buttonState.tapDown();
        }
        onTapped: buttonState.tapUp()
        onCanceled: buttonState.tapCancel()
    }
}
