// The title of the remote-control warning dialogs: a red warning sign.
import QtQuick

Item {
    implicitWidth: 44
    implicitHeight: 44

    Image {
        anchors.centerIn: parent
        width: 40
        height: 40
        sourceSize: Qt.size(40, 40) // qmllint disable type
        source: "qrc:/assets/svg/warning_icon.svg"
    }
}
