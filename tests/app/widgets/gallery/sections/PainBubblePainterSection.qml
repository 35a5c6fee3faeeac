import QtQuick
import App
import Gallery

GallerySection {
    component: "PainBubblePainter"

    GalleryCase {
        caption: "marker pictures at pixel ratio 1, 2 and 3: no label, short and long labels"
        // A map-coloured ground, so that the white body and its faint rim show.
        Rectangle {
            x: 8
            y: 4
            width: parent.width - 16
            height: bubbles.height + 16
            color: "#E4EAE3"
        }
        Column {
            id: bubbles

            x: 16
            y: 12
            spacing: 10
            Row {
                spacing: 10
                BubblePicture {
                    badgeText: "发"
                    pixelRatio: 1
                }
                BubblePicture {
                    badgeText: "始"
                    label: "良渚站"
                    pixelRatio: 1
                }
                BubblePicture {
                    badgeText: "站"
                    badgeColor: "#FF8A1F"
                    label: "杭州西站 3 号门"
                    pixelRatio: 1
                }
            }
            Row {
                spacing: 10
                BubblePicture {
                    badgeText: "发"
                    pixelRatio: 2
                }
                BubblePicture {
                    badgeText: "始"
                    label: "良渚站"
                    pixelRatio: 2
                }
                BubblePicture {
                    badgeText: "站"
                    badgeColor: "#FF8A1F"
                    label: "杭州西站 3 号门"
                    pixelRatio: 2
                }
            }
            Row {
                spacing: 10
                BubblePicture {
                    badgeText: "发"
                    pixelRatio: 3
                }
                BubblePicture {
                    badgeText: "始"
                    label: "良渚站"
                    pixelRatio: 3
                }
                BubblePicture {
                    badgeText: "站"
                    badgeColor: "#FF8A1F"
                    label: "杭州西站 3 号门"
                    pixelRatio: 3
                }
            }
        }
    }
}
