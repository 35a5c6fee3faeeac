pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import PageKitExample

Rectangle {
    id: root

    required property CounterController controller

    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 12 * ScreenAdapter.scaleWidth

        Text {
            objectName: "title"
            text: root.controller.title
            font.pixelSize: 18 * ScreenAdapter.scaleText
        }

        Text {
            objectName: "count"
            text: root.controller.count
            font.pixelSize: 32 * ScreenAdapter.scaleText
        }

        Text {
            objectName: "tally"
            text: root.controller.tally.label + " " + root.controller.tally.total
            font.pixelSize: 14 * ScreenAdapter.scaleText
        }

        Rectangle {
            objectName: "plus"
            width: 100 * ScreenAdapter.scaleWidth
            height: 40 * ScreenAdapter.scaleWidth
            radius: 5 * ScreenAdapter.scaleRadius
            color: "#cccccc"

            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.increment()
            }
        }
    }
}
