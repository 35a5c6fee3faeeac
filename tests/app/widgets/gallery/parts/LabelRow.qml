import QtQuick

// A row of a label section: a short name on the left, the label after it.
Row {
    id: root

    property string name
    default property alias content: slot.data

    x: 16
    spacing: 12
    height: Math.max(nameText.implicitHeight, slot.childrenRect.height, 24)

    Text {
        id: nameText
        width: 96
        anchors.verticalCenter: parent.verticalCenter
        text: root.name
        font.pixelSize: 12
        color: "#8A8F99"
        elide: Text.ElideRight
    }
    Item {
        id: slot
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
