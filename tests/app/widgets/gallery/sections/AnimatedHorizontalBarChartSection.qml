import QtQuick
import App
import Gallery

GallerySection {
    component: "AnimatedHorizontalBarChart"

    GalleryCase {
        caption: "arrivals, whole numbers, after the growth"
        AnimatedHorizontalBarChart {
            objectName: "galleryBarChartWhole"
            x: 8
            width: parent.width - 16
            height: 4 * 44
            chartData: [{name: "科技园站", value: 12}, {name: " 南 山 站 ", value: 7},
                        {name: "深圳湾科技生态园十号楼站点", value: 3}, {name: "西丽站", value: 0}]
        }
    }
    GalleryCase {
        caption: "stay times, one decimal"
        AnimatedHorizontalBarChart {
            x: 8
            width: parent.width - 16
            height: 3 * 44
            fractionDigits: 1
            chartData: [{name: "科技园站", value: 2.25}, {name: "南山站", value: 2.0}, {name: "西丽站", value: 4.6}]
        }
    }
}
