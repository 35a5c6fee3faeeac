import QtQuick
import App

// The empty view of the station lists: the placeholder picture with "暂无数据" under it,
// fading in once.
Item {
    id: root

    property string emptyString: "暂无数据"
    property real topOffset: 142.5

    objectName: "emptyView"
    opacity: 0
    Component.onCompleted: fade.start()

    NumberAnimation {
        id: fade

        target: root
        property: "opacity"
        from: 0
        to: 1
        duration: 600
        easing.type: Easing.OutCubic
    }

    Column {
        y: root.topOffset
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 20

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 192
            height: 126.5
            source: "qrc:/assets/public/inreview_placeholder.png"
            fillMode: Image.PreserveAspectFit
        }
        Text {
            objectName: "emptyText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.emptyString
            color: AppTheme.textTertiary
            font.pixelSize: 15
        }
    }
}
