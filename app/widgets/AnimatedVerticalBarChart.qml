// The column chart: one growing column per entry of `chartData`, scrolling sideways under a
// fixed strip with the axis labels. The bars grow from nothing to full height in 1 s once, from
// creation; later data show at once.
import QtQuick
import App

Item {
    id: root

    /// ChartData values or {name, value} objects.
    property var chartData: []
    /// The width reserved per bar; the chart is never narrower than its last name.
    property real itemWidth: 50
    /// The fixed axis strip.
    property real axisWidth: 35
    /// Growth of the bars, 0 … 1.
    property real progress: 0
    readonly property alias flickable: flick

    NumberAnimation on progress { // qmllint disable property
        objectName: "growth"
        from: 0
        to: 1
        duration: 1000
    }

    Flickable {
        id: flick

        objectName: "chartFlick"
        anchors.fill: parent
        contentWidth: painter.contentWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
    }

    // The visible slice of the chart, drawn over the flickable (it takes no touches).
    VerticalBarChartPainter {
        id: painter

        objectName: "columns"
        anchors.fill: parent
        chartData: root.chartData
        progress: root.progress
        itemWidth: root.itemWidth
        contentX: flick.contentX
    }

    Rectangle {
        objectName: "axisStrip"
        x: -1
        width: root.axisWidth
        height: root.height
        color: AppTheme.chartNavy

        YAxisPainter {
            anchors.fill: parent
            chartData: root.chartData
        }
    }
}
