import QtQuick
import App
import Gallery

GallerySection {
    component: "LockTag"

    GalleryCase {
        caption: "locked, open, unknown (shown open)"
        Row {
            x: 16
            y: 8
            spacing: 12
            LockTag { isLocked: true }
            LockTag { isLocked: false }
            LockTag {}
        }
    }
}
