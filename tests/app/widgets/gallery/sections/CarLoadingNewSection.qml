import QtQuick
import App
import Gallery

GallerySection {
    component: "CarLoadingNew"

    GalleryCase {
        caption: "the loading car, 104 points"
        CarLoadingNew {
            x: 16
            y: 8
            width: 104
            height: 104
        }
    }
}
