import QtQuick
import App
import Gallery

GallerySection {
    id: section

    component: "VerticalBarChartPainter"

    readonly property var three: [{name: "科技园站", value: 3}, {name: "南山站", value: 12.4}, {name: "西丽站", value: 7}]
    readonly property var twelve: [
        {name: "一号站", value: 3}, {name: "二号站", value: 12.4}, {name: "三号站", value: 7},
        {name: "四号站", value: 1}, {name: "五号站", value: 9}, {name: "六号站", value: 4},
        {name: "七号站", value: 11}, {name: "八号站", value: 2}, {name: "九号站", value: 6},
        {name: "十号站", value: 8}, {name: "十一站", value: 5}, {name: "终点站", value: 10}
    ]
    // Names as long as real ones get, and one as long as a server's may be: two lines, then "…".
    readonly property var longNames: [
        {name: "深圳湾科技生态园十号楼北门配送站点", value: 3},
        {name: "Shenzhen Bay Eco Park Building 10 North Gate", value: 8},
        {name: "南山站".repeat(67).slice(0, 200), value: 5}
    ]

    Repeater {
        // [caption, data, progress, scrolled to the end]
        model: [["3 stations, progress 0.5", "three", 0.5, false],
                ["3 stations, progress 1", "three", 1, false],
                ["12 stations, progress 1, at the start", "twelve", 1, false],
                ["12 stations, progress 0.5, scrolled to the end", "twelve", 0.5, true],
                ["long names", "longNames", 1, false]]
        GalleryCase {
            id: paintCase
            required property var modelData
            caption: paintCase.modelData[0]
            Rectangle {
                width: parent.width
                height: 240
                color: "#0d2366"
                VerticalBarChartPainter {
                    id: painter
                    x: 8
                    y: 8
                    width: parent.width - 16
                    height: parent.height - 16
                    chartData: section[paintCase.modelData[1]]
                    progress: paintCase.modelData[2]
                    contentX: paintCase.modelData[3] ? painter.contentWidth - painter.width : 0
                }
            }
        }
    }
}
