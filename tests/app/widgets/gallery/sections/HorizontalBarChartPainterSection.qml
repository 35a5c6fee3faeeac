import QtQuick
import App
import Gallery

GallerySection {
    component: "HorizontalBarChartPainter"

    Repeater {
        // [caption, decimals, progress]
        model: [["whole numbers, progress 0.5", 0, 0.5], ["whole numbers, progress 1", 0, 1],
                ["one decimal, progress 0.5", 1, 0.5], ["one decimal, progress 1", 1, 1]]
        GalleryCase {
            id: paintCase
            required property var modelData
            caption: paintCase.modelData[0]
            Rectangle {
                x: 8
                width: parent.width - 16
                height: 3 * 44
                color: "#0d2366"
                HorizontalBarChartPainter {
                    anchors.fill: parent
                    fractionDigits: paintCase.modelData[1]
                    progress: paintCase.modelData[2]
                    chartData: paintCase.modelData[1] === 0
                               ? [{name: "科技园站", value: 12}, {name: " 南 山 站 ", value: 7},
                                  {name: "深圳湾科技生态园十号楼站点", value: 3}]
                               : [{name: "科技园站", value: 2.25}, {name: "南山站", value: 2.0},
                                  {name: "西丽站", value: 4.6}]
                }
            }
        }
    }
}
