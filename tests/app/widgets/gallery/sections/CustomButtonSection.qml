import QtQuick
import App
import Gallery

GallerySection {
    component: "CustomButton"

    GalleryCase {
        caption: "outlined (a started trip) / filled"
        Row {
            x: 16
            y: 8
            spacing: 16
            CustomButton {
                outlined: true
            }
            CustomButton {
                outlined: false
            }
        }
    }
}
