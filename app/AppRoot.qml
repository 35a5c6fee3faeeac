import QtQuick

Rectangle {
    id: root
    color: "#FFFFFF"

    Text {
        anchors.centerIn: parent
        text: "torvi站长"
        color: "#0855F2"
        font.pixelSize: 20
    }
}
