pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The login page's SMS-code button. Its state (label, count-down) lives in a
// LoginFormCodeState and survives rebuilds of the page around it; destroying the button stops
// its count-down.
Rectangle {
    id: root

    /// Count-down length in seconds.
    property int countdown: 60
    /// Whether a code may be requested.
    property bool available: false
    readonly property LoginFormCodeState state: codeState

    /// A code should be requested; answer with button.startTimer() or button.resetAfterNoReply().
    signal tapCallback(LoginFormCodeState button)

    implicitWidth: label.implicitWidth
    implicitHeight: 30 * ScreenAdapter.scaleWidth
    radius: codeState.radius * ScreenAdapter.scaleRadius
    color: codeState.backgroundColor

    LoginFormCodeState {
        id: codeState
        countdown: root.countdown
        available: root.available
        onRequested: root.tapCallback(codeState)
    }

    Text {
        id: label
        objectName: "codeLabel"
        anchors.centerIn: parent
        text: codeState.displayText
        color: codeState.labelColor
        font.family: AppTheme.fontFamily
        font.pixelSize: codeState.fontSize * ScreenAdapter.scaleText
    }

    MouseArea {
        objectName: "codeTapArea"
        anchors.fill: parent
        enabled: codeState.tappable
        onClicked: codeState.tap()
    }
}
