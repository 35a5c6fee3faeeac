import QtQuick
import App
import Gallery

GallerySection {
    id: section

    component: "AnimatedVerticalBarChart"

    readonly property var three: [{name: "科技园站", value: 3}, {name: "南山站", value: 12.4}, {name: "西丽站", value: 7}]
    readonly property var twelve: [
        {name: "一号站", value: 3}, {name: "二号站", value: 12.4}, {name: "三号站", value: 7},
        {name: "四号站", value: 1}, {name: "五号站", value: 9}, {name: "六号站", value: 4},
        {name: "七号站", value: 11}, {name: "八号站", value: 2}, {name: "九号站", value: 6},
        {name: "十号站", value: 8}, {name: "十一站", value: 5}, {name: "终点站", value: 10}
    ]

    GalleryCase {
        caption: "3 stations, after the growth (the statistics page's square, inset 8)"
        Rectangle {
            width: parent.width
            height: parent.width
            color: "#0d2366"
            AnimatedVerticalBarChart {
                x: 8
                y: 8
                width: parent.width - 16
                height: parent.height - 16
                chartData: section.three
            }
        }
    }
    GalleryCase {
        caption: "12 stations, scrolled to the end under the fixed axis"
        Rectangle {
            width: parent.width
            height: parent.width
            color: "#0d2366"
            AnimatedVerticalBarChart {
                id: scrolled
                objectName: "galleryColumnChart12"
                x: 8
                y: 8
                width: parent.width - 16
                height: parent.height - 16
                chartData: section.twelve
                onWidthChanged: scrolled.flickable.contentX = Math.max(0, scrolled.flickable.contentWidth - width)
                Component.onCompleted: scrolled.flickable.contentX = Math.max(0, scrolled.flickable.contentWidth - width)
            }
        }
    }
}
