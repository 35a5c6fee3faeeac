import QtQuick

// One case of a section: a short caption above the component on a white band.
Column {
    id: root

    property string caption
    default property alias content: band.data

    width: parent ? parent.width : 375
    spacing: 4

    Text {
        x: 16
        width: root.width - 32
        text: root.caption
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: "#8A8F99"
    }
    Rectangle {
        id: band
        objectName: "galleryBand"
        width: root.width
        height: Math.max(childrenRect.y + childrenRect.height + 12, 24)
        color: "white"
    }
}
