import QtQuick
import App
import Gallery

GallerySection {
    component: "LoginFormCode"

    GalleryCase {
        caption: "available / not available"
        Row {
            x: 16
            y: 8
            spacing: 16
            LoginFormCode {
                available: true
            }
            LoginFormCode {
                available: false
            }
        }
    }
}
