import QtQuick
import App

// A cargo box's lock: "关" in green when locked, otherwise (also when unknown) "开" in red.
Rectangle {
    id: root

    /// true, false, or null/undefined (unknown: shown open).
    property var isLocked
    readonly property var style: UIUtil.getLockTag(isLocked)

    implicitWidth: label.implicitWidth + 8
    implicitHeight: label.implicitHeight + 2
    radius: 3
    color: style.background
    border.width: 1
    border.color: style.color

    Text {
        id: label
        objectName: "lockText"
        anchors.centerIn: parent
        text: root.style.text
        color: root.style.color
        font.pixelSize: 11
    }
}
