pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// Photos three to a row, square, cropped to fill, with a placeholder while they load and an
// error icon when they fail; a tap opens the viewer at the photo's first place in the list.
Grid {
    id: root

    required property OrderDetailController controller
    required property var images

    readonly property real unit: ScreenAdapter.scaleWidth
    readonly property real side: (width - 2 * spacing) / 3

    columns: 3
    spacing: 8 * unit

    Repeater {
        model: root.images

        delegate: Rectangle {
            id: cell

            required property string modelData

            objectName: "photo"
            width: root.side
            height: root.side
            radius: 4
            color: AppTheme.fieldBackground
            clip: true

            Image {
                id: photo

                anchors.fill: parent
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                source: cell.modelData
            }
            Image {
                objectName: "photoState"
                visible: photo.status !== Image.Ready
                anchors.centerIn: parent
                width: 28 * root.unit
                height: width
                source: photo.status === Image.Error ? "qrc:/assets/public/neterror_placeholder.png"
                                                     : "qrc:/assets/svg/filter_none.svg"
                fillMode: Image.PreserveAspectFit
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.openPhoto(root.images, cell.modelData)
            }
        }
    }
}
