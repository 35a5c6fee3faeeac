import QtQuick
import App

// Whether a vehicle can be driven over Bluetooth LE: "推荐使用" or "本车不支持", in blue.
Rectangle {
    id: root

    property bool supported: false
    readonly property var style: UIUtil.getBleControlTag(supported)

    implicitWidth: label.implicitWidth + 8
    implicitHeight: 22
    radius: 2
    color: style.background
    border.width: 1
    border.color: style.color

    Text {
        id: label
        objectName: "bleText"
        anchors.centerIn: parent
        text: root.style.text
        color: root.style.color
        font.pixelSize: 12
    }
}
