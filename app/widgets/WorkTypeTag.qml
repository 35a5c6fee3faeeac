import QtQuick
import App

// Full time or part time: "兼职" in white on orange, "全职" on blue, each a top-to-bottom
// gradient.
Rectangle {
    id: root

    property bool isPartTime: false
    readonly property var style: UIUtil.getWorkType(isPartTime)

    implicitWidth: label.implicitWidth + 8
    implicitHeight: label.implicitHeight + 2
    radius: 3
    gradient: Gradient {
        GradientStop { position: 0; color: root.style.top }
        GradientStop { position: 1; color: root.style.bottom }
    }

    Text {
        id: label
        objectName: "workTypeText"
        anchors.centerIn: parent
        text: root.style.text
        color: "white"
        font.pixelSize: 12
    }
}
