import QtQuick
import App
import Gallery

GallerySection {
    component: "PainBubblePainter"

    GalleryCase {
        caption: "marker pictures at pixel ratio 2 and 3: no label, short and long labels"
        Column {
            x: 16
            y: 8
            spacing: 10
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
