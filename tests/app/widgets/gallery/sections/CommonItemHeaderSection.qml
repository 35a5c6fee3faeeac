import QtQuick
import App
import Gallery

GallerySection {
    component: "CommonItemHeader"

    readonly property var orders: Fixtures.load("order_cards")

    GalleryCase {
        caption: "all three tags (可车送 struck through on the second), a late finish, an on-time finish, no title"
        Column {
            width: parent.width
            Repeater {
                model: [0, 1, 2, 3, 6]
                CommonItemHeader {
                    required property int modelData
                    width: parent.width
                    task: orders[modelData]
                }
            }
        }
    }
}
