import QtQuick
import App
import Gallery

GallerySection {
    component: "OrderTaskItem"
    widths: [320, 375, 414]

    GalleryCase {
        caption: "fixtures/order_cards.json: tags, late and on-time finishes, loading and relay orders, stamps, an empty order"
        Rectangle {
            width: parent.width
            height: cards.height
            color: "#F4F6FA"
            Column {
                id: cards
                x: 10
                width: parent.width - 20
                Repeater {
                    model: Fixtures.load("order_cards")
                    OrderTaskItem {
                        required property var modelData
                        width: cards.width
                        task: modelData
                    }
                }
            }
        }
    }
}
