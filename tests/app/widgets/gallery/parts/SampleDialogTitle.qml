import QtQuick

// A title view element for the confirm dialog's widget forms: an icon-like badge and a line.
Item {
    width: parent ? parent.width : 300
    height: 56

    Row {
        anchors.centerIn: parent
        spacing: 8
        Rectangle {
            width: 20
            height: 20
            radius: 10
            color: "red"
            anchors.verticalCenter: parent.verticalCenter
            Text {
                anchors.centerIn: parent
                text: "!"
                color: "white"
                font.pixelSize: 14
                font.bold: true
            }
        }
        Text {
            text: "长时间未操作"
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: "#DD000000"
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
