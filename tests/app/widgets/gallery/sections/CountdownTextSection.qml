import QtQuick
import App
import Gallery

GallerySection {
    component: "CountdownText"

    GalleryCase {
        caption: "as the idle dialog opens (10) and one second before it closes (0)"
        Column {
            x: 16
            y: 8
            width: 343
            spacing: 12
            CountdownText {
                width: 280
            }
            CountdownText {
                id: atZero
                width: 280
                Component.onCompleted: Fixtures.advanceCountdown(atZero.countdownState, 10)
            }
        }
    }
}
