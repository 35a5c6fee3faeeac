import QtQuick
import App
import Gallery

GallerySection {
    component: "CountdownText"

    GalleryCase {
        caption: "counting down from 10 since it opened / at 0, one second before it closes"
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
