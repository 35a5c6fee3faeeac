import QtQuick
import App

// A tile of the vehicle page's choosers: an icon over a label in one colour, and for the
// Bluetooth tile the tag at its top right.
Item {
    id: root

    required property string icon
    required property string label
    required property string tint
    property bool bold: false
    property bool showTag: false
    property bool tagSupported: false

    implicitWidth: 110
    implicitHeight: 90

    Column {
        anchors.centerIn: parent
        spacing: 8

        TintedSvgIcon {
            objectName: "tileIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 30
            height: 30
            source: root.icon
            color: root.tint
        }
        Text {
            objectName: "tileLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.label
            color: root.tint
            font.family: AppTheme.fontFamily
            font.pixelSize: 17
            font.bold: root.bold
        }
    }
    BleControlTag {
        objectName: "tileTag"
        visible: root.showTag
        anchors.right: parent.right
        anchors.top: parent.top
        supported: root.tagSupported
    }
}
