import QtQuick
import App
import Gallery

GallerySection {
    component: "ScaleTap"

    component TabItem: Column {
        property string title
        property bool current: false

        width: 64
        spacing: 4
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 24
            height: 24
            radius: 6
            color: parent.current ? "#0855F2" : "#B8BCC6"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: parent.title
            font.pixelSize: 11
            color: parent.current ? "#0855F2" : "#8A8F99"
        }
    }

    GalleryCase {
        caption: "at rest / held (0.85) — tab items of a home bar"
        Row {
            x: 16
            y: 8
            spacing: 24
            ScaleTap {
                TabItem {
                    title: "订单"
                    current: true
                }
            }
            ScaleTap {
                id: held

                TabItem {
                    title: "车辆"
                }
                Component.onCompleted: held.scaleTapState.press()
            }
        }
    }
}
