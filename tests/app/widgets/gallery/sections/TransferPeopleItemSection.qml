import QtQuick
import App
import Gallery

GallerySection {
    component: "TransferPeopleItem"
    widths: [320, 375, 414]

    GalleryCase {
        caption: "ticked and unticked rows; a row without a name"
        Column {
            width: parent.width
            TransferPeopleItem {
                width: parent.width
                name: "王管家"
                workingState: 1
                ticked: true
            }
            TransferPeopleItem {
                width: parent.width
                name: "李管家"
                workingState: 3
            }
            TransferPeopleItem {
                width: parent.width
                workingState: null
            }
        }
    }
}
