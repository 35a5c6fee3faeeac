import QtQuick
import App
import Gallery

GallerySection {
    component: "BlinkingText"

    // The power tag's box around the text, as the vehicle list shows it.
    component Tag: Rectangle {
        default property alias content: inner.data

        width: 64
        height: 21
        radius: 2
        color: "#E8F5EC"
        border.width: 1
        border.color: "#1AAD52"
        Item {
            id: inner

            anchors.fill: parent
        }
    }

    GalleryCase {
        caption: "blinking, paused at phase 0.25 / 0.75; steady"
        Row {
            x: 16
            y: 8
            spacing: 16
            Tag {
                BlinkingText {
                    id: early

                    anchors.centerIn: parent
                    text: "开机中"
                    blink: true
                    color: "#1AAD52"
                    Component.onCompleted: {
                        early.animation.pause();
                        early.phase = 0.25;
                    }
                }
            }
            Tag {
                BlinkingText {
                    id: late

                    anchors.centerIn: parent
                    text: "开机中"
                    blink: true
                    color: "#1AAD52"
                    Component.onCompleted: {
                        late.animation.pause();
                        late.phase = 0.75;
                    }
                }
            }
            Tag {
                BlinkingText {
                    anchors.centerIn: parent
                    text: "已开机"
                    color: "#1AAD52"
                }
            }
        }
    }
    GalleryCase {
        caption: "one element per character; a letter with its combining accent stays whole"
        BlinkingText {
            x: 16
            y: 8
            text: "Cafe\u0301 · 开机中"
            font.pixelSize: 16
        }
    }
}
