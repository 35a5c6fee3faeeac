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
    /// The painting's height: as high as the rows need where the chart has room for them.
    readonly property real paintingHeight: Math.min(root.height, 50 * (root.chartData ? root.chartData.length : 0))

    color: AppTheme.chartNavy

    NumberAnimation on progress { // qmllint disable property
        objectName: "growth"
        from: 0
        to: 1
        duration: 1000
    }

    // What of the chart shows on screen (a long chart sits in a scrolling list).
    VisibleArea {
        id: shown

        item: root
    }

    // Only the slice of the painting in sight is painted: from the first visible row to the last,
    // on whole points (one more either side) so that it falls on the same pixels as the whole.
    HorizontalBarChartPainter {
        objectName: "bars"

        readonly property real sliceTop: shown.rect.height > 0 ? Math.max(0, Math.floor(shown.rect.top) - 1) : 0
        readonly property real sliceBottom: shown.rect.height > 0
                                            ? Math.min(root.paintingHeight, Math.ceil(shown.rect.bottom) + 1) : 0

        y: sliceTop
        width: root.width
        height: Math.max(0, sliceBottom - sliceTop)
        contentY: sliceTop
        contentHeight: root.paintingHeight
        chartData: root.chartData
        progress: root.progress
        labelWidth: root.labelWidth
        fractionDigits: root.fractionDigits
    }
}
