import QtQuick
import App
import Gallery

GallerySection {
    component: "CustomTimeLineItem"

    component Times: Column {
        property string planned
        property string actual

        spacing: 2
        Text {
            text: parent.planned
            font.pixelSize: 13
            color: "#333333"
        }
        Text {
            text: parent.actual
            font.pixelSize: 11
            color: "#8A8F99"
        }
    }
    // The stop's card with the gap to the next row below it.
    component StopCard: Item {
        id: stopCard

        property string title
        property int lines: 1

        implicitHeight: 18 + lines * 20 + 10
        Rectangle {
            width: parent.width
            height: parent.height - 10
            radius: 6
            color: "#F4F6FA"
        }
        Column {
            x: 10
            y: 9
            spacing: 4
            Text {
                text: stopCard.title
                font.pixelSize: 14
                color: "#333333"
            }
            Repeater {
                model: stopCard.lines - 1
                Text {
                    text: "收货 12 件 · 已签收"
                    font.pixelSize: 12
                    color: "#8A8F99"
                }
            }
        }
    }

    GalleryCase {
        caption: "three stops; the last without a line"
        Column {
            y: 8
            width: parent.width - 16
            spacing: 0
            CustomTimeLineItem {
                width: parent.width
                leading: Times {
                    planned: "09:30"
                    actual: "实际 09:32"
                }
                card: StopCard {
                    title: "始 · 良渚站"
                    lines: 2
                }
            }
            CustomTimeLineItem {
                width: parent.width
                leading: Times {
                    planned: "10:05"
                    actual: "实际 10:11"
                }
                card: StopCard {
                    title: "站 · 杭州西站"
                    lines: 3
                }
            }
            CustomTimeLineItem {
                width: parent.width
                isLast: true
                leading: Times {
                    planned: "10:40"
                }
                card: StopCard {
                    title: "站 · 未来科技城"
                }
            }
        }
    }
}
