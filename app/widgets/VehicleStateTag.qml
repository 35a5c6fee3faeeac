import QtQuick
import App

// A vehicle's state on the vehicle-manager pages: "空闲中" (1), "配送中" (4) or "返程中" (5) after
// the state's icon, 59 × 22 in the state's colours. Any other state takes no room at all.
Item {
    id: root

    property var workingState
    readonly property var style: UIUtil.getStatusTag(workingState)
    readonly property bool shown: style.text !== undefined

    implicitWidth: shown ? 59 : 0
    implicitHeight: shown ? 22 : 0
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        visible: root.shown
        radius: 2
        color: root.style.background ?? "transparent"
        border.width: 1
        border.color: root.style.color ?? "transparent"

        Row {
            anchors.centerIn: parent
            spacing: 3

            TintedSvgIcon {
                objectName: "stateIcon"
                anchors.verticalCenter: parent.verticalCenter
                width: root.style.iconSize ?? 0
                height: root.style.iconSize ?? 0
                source: root.style.icon ?? ""
                color: root.style.color ?? "transparent"
            }
            Text {
                id: label
                objectName: "stateText"
                anchors.verticalCenter: parent.verticalCenter
                height: BlinkingTextLayout.strutHeight(label.font)
                verticalAlignment: Text.AlignVCenter
                text: root.style.text ?? ""
                color: root.style.color ?? "transparent"
                font.pixelSize: 12
            }
        }
    }
}
