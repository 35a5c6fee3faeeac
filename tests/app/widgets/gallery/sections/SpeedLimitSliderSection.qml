import QtQuick
import App
import Gallery

GallerySection {
    component: "SpeedLimitSlider"

    GalleryCase {
        caption: "steps 1, 3, 5, 7 with each one selected"
        Column {
            x: 15
            y: 8
            spacing: 10
            Repeater {
                model: 4
                SpeedLimitSlider {
                    required property int index
                    items: [1, 3, 5, 7]
                    initialIndex: index
                }
            }
        }
    }
    GalleryCase {
        caption: "a single step: nothing to choose"
        SpeedLimitSlider {
            x: 15
            y: 8
            items: [5]
        }
    }
}
