import QtQuick
import App

// A vehicle's power state: "已关机", "已开机", or "开机中" / "关机中" blinking while it switches.
// A vehicle whose power state is unknown gets no tag and takes no room.
Item {
    id: root

    /// The vehicle's "openStatus" code (0, 1, 11, 12), or null/undefined.
    property var openStatus
    readonly property var style: UIUtil.getPowerTag(openStatus)
    readonly property bool shown: style.text !== undefined
    readonly property bool blinking: shown && style.blink

    implicitWidth: shown ? label.implicitWidth + 8 : 0
    implicitHeight: shown ? 21 : 0
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        visible: root.shown
        radius: 2
        color: root.style.background ?? "transparent"
        border.width: 1
        border.color: root.style.color ?? "transparent"

        BlinkingText {
            id: label
            objectName: "powerText"
            anchors.centerIn: parent
            text: root.style.text ?? ""
            blink: root.blinking
            color: root.style.color ?? "transparent"
            font.pixelSize: 12
        }
    }
}
