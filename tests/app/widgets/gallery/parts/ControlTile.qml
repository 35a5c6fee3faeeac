import QtQuick

// A control-sheet tile's content as the vehicle page builds it: a glyph above a label (17).
Column {
    required property string label
    required property string glyph

    spacing: 6

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: parent.glyph
        font.pixelSize: 26
        font.bold: true
        color: "#333333"
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: parent.label
        font.pixelSize: 17
        color: "#333333"
    }
}
