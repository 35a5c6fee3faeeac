import QtQuick
import App
import Gallery

GallerySection {
    component: "FigureText"

    // The figure in a box of the given width, right-aligned as the trip timeline sets it.
    component Box: Rectangle {
        id: box

        property real boxWidth
        property string figure

        width: boxWidth
        height: 20
        border.width: 1
        border.color: "#E5E6EB"

        FigureText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: box.figure
            color: AppTheme.textSecondary
            font.pixelSize: 12
        }
    }

    GalleryCase {
        caption: "at its size when it fits; smaller, down to 10, when the room is narrower; cut only below that"
        Column {
            y: 8
            spacing: 6
            LabelRow {
                name: "80"
                Box { boxWidth: 80; figure: "1时02分" }
            }
            LabelRow {
                name: "40"
                Box { boxWidth: 40; figure: "1时02分" }
            }
            LabelRow {
                name: "24"
                Box { boxWidth: 24; figure: "1时02分" }
            }
        }
    }
}
