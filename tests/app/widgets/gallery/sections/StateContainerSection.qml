import QtQuick
import App
import Gallery

GallerySection {
    component: "StateContainer"

    GalleryCase {
        caption: "success: the content"
        StateContainer {
            width: parent.width
            height: 120
            state: LoadStates.success
            Column {
                x: 16
                y: 8
                spacing: 8
                Repeater {
                    model: 3
                    Text {
                        required property int index
                        text: "第 " + (index + 1) + " 行"
                        font.pixelSize: 15
                    }
                }
            }
        }
    }
    GalleryCase {
        caption: "loading: the animation 220 below the top"
        StateContainer {
            width: parent.width
            height: 270
            state: LoadStates.loading
        }
    }
    GalleryCase {
        caption: "error: picture, text and 点击重试"
        StateContainer {
            width: parent.width
            height: 300
            state: LoadStates.error
        }
    }
    GalleryCase {
        caption: "empty: the icon and 点击重试, no text"
        StateContainer {
            width: parent.width
            height: 260
            state: LoadStates.empty
        }
    }
}
