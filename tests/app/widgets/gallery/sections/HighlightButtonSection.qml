import QtQuick
import App
import Gallery

GallerySection {
    component: "HighlightButton"

    GalleryCase {
        caption: "\"退出\" idle / pressed, \"取消\" idle"
        Row {
            x: 16
            y: 8
            spacing: 16
            HighlightButton {
                Text {
                    text: "退出"
                    font.pixelSize: 14
                    color: "#103684"
                }
            }
            HighlightButton {
                id: pressed
                Text {
                    text: "退出"
                    font.pixelSize: 14
                    color: "#ffffff"
                }
                Component.onCompleted: pressed.buttonState.tapDown()
            }
            HighlightButton {
                Text {
                    text: "取消"
                    font.pixelSize: 14
                    color: "#103684"
                }
            }
        }
    }
}
