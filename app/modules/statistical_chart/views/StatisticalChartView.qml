// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import PageKit
import App

// The trip statistics on dark blue: the range, three tabs with the caption of the selected
// one, and its chart (vertical bars of departures; horizontal bars of arrivals and stays).
Rectangle {
    id: root

    required property StatisticalChartController controller

    readonly property real unit: ScreenAdapter.scaleWidth
    readonly property real textUnit: ScreenAdapter.scaleText
    readonly property var titles: ["发车次数", "到站次数", "停靠时长"]
    readonly property var captions: ["发车（次）车辆从门店发车总次数", "到站（次）车辆到达站点总次数",
        "停靠（分钟）站点平均停靠时长"]

    color: AppTheme.chartNavy

    CenteredTitleBar {
        id: bar

        objectName: "titleBar"
        z: 1
        title: root.controller.title
        shadow: false
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    Column {
        id: head

        anchors.top: bar.bottom
        anchors.topMargin: 12 * root.unit
        x: 15 * root.unit
        width: parent.width - 30 * root.unit
        spacing: 12 * root.unit

        Text {
            objectName: "range"
            text: root.controller.startDate + " - " + root.controller.endDate + " ▼"
            color: "white"
            font.family: AppTheme.fontFamily
            font.pixelSize: 16 * root.textUnit
            font.bold: true

            TapHandler {
                onTapped: root.controller.datePick()
            }
        }

        Row {
            spacing: 9

            Repeater {
                model: root.titles

                delegate: Rectangle {
                    required property string modelData
                    required property int index
                    readonly property bool current: root.controller.selectedView === index

                    objectName: "tab" + index
                    width: (ScreenAdapter.screenWidth - 30) / 3 - 6
                    height: 40
                    radius: 4
                    color: current ? AppTheme.primaryColor : AppTheme.chartTabIdle

                    Text {
                        anchors.centerIn: parent
                        text: parent.modelData
                        color: parent.current ? "white" : AppTheme.chartLabel
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 14 * root.textUnit
                    }
                    TapHandler {
                        onTapped: root.controller.selectView(parent.index)
                    }
                }
            }
        }

        Text {
            objectName: "caption"
            text: root.captions[root.controller.selectedView]
            color: AppTheme.chartLabel
            font.family: AppTheme.fontFamily
            font.pixelSize: 13 * root.textUnit
        }
    }

    Loader {
        id: chart

        objectName: "chartLoader"
        anchors.top: head.bottom
        anchors.topMargin: 12 * root.unit
        anchors.bottom: parent.bottom
        width: parent.width
        active: root.controller.chartData.length > 0
        sourceComponent: root.controller.selectedView === 0 ? vertical : horizontal
    }

    Component {
        id: vertical

        Item {
            AnimatedVerticalBarChart {
                objectName: "verticalChart"
                x: 8
                width: ScreenAdapter.screenWidth - 16
                height: ScreenAdapter.screenWidth - 16
                chartData: root.controller.chartData
                itemWidth: 50
                axisWidth: 35
            }
        }
    }

    Component {
        id: horizontal

        Flickable {
            clip: true
            contentHeight: bars.height

            AnimatedHorizontalBarChart {
                id: bars

                objectName: "horizontalChart"
                width: ScreenAdapter.screenWidth
                height: Math.max(ScreenAdapter.screenWidth, 44 * root.controller.chartData.length)
                chartData: root.controller.chartData
                labelWidth: 100
                fractionDigits: root.controller.selectedView === 2 ? 1 : 0
            }
        }
    }
}
