import QtQuick
import App

// The small "切换" button of the staff detail pages' rows (work type, role): outlined in the
// primary colour, or filled with white text when `filled`.
Rectangle {
    id: root

    property string text: "切换"
    property bool filled: false
    /// False when a wrapper (WidgetReporter) takes the taps.
    property bool interactive: true

    signal tapped()

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 28
    radius: 15
    color: root.filled ? AppTheme.primaryColor : "white"
    border.width: root.filled ? 0 : 1
    border.color: AppTheme.primaryColor

    Text {
        id: label

        anchors.centerIn: parent
        text: root.text
        color: root.filled ? "white" : AppTheme.primaryColor
        font.family: AppTheme.fontFamily
        font.pixelSize: 14
    }
    MouseArea {
        anchors.fill: parent
        enabled: root.interactive
        onClicked: root.tapped()
    }
}
