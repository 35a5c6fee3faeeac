// The bar chart: one growing bar per entry of `chartData`, one row every 44 points, the names
// right-aligned in the label column. The bars grow in 1 s once, from creation; later data show
// at once. The caller sets the height.
import QtQuick
import App

Rectangle {
    id: root

    /// ChartData values or {name, value} objects.
    property var chartData: []
    /// Where the bars start.
    property real labelWidth: 100
    /// Decimals of the value labels.
    property int fractionDigits: 0
    /// Growth of the bars, 0 … 1.
    property real progress: 0

    color: "#0d2366"

    NumberAnimation on progress {
        objectName: "growth"
        from: 0
        to: 1
        duration: 1000
    }

    HorizontalBarChartPainter {
        objectName: "bars"
        width: root.width
        // As high as the rows need where the chart has room for them.
        height: Math.min(root.height, 50 * (root.chartData ? root.chartData.length : 0))
        chartData: root.chartData
        progress: root.progress
        labelWidth: root.labelWidth
        fractionDigits: root.fractionDigits
    }
}
