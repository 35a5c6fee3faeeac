import QtQuick
import App
import Gallery

GallerySection {
    component: "CommonItemBody"

    readonly property var orders: Fixtures.load("order_cards")

    GalleryCase {
        caption: "cargo, cargo space, vehicle and box; a long address with rider; overflow; self pick-up; no vehicle name"
        Column {
            width: parent.width
            spacing: 6
            Repeater {
                model: [0, 1, 2, 3, 4]
                CommonItemBody {
                    required property int modelData
                    width: parent.width
                    task: orders[modelData]
                }
            }
        }
    }
}
