// The speed-step slider: a track with one round button per step (its value above "Km/h") and a
// blue bar reaching just past the selected one. A tap on a button or a horizontal drag anywhere
// on the track changes the selection, reported once per change through changed(index). The
// decisions are SpeedLimitSliderState's.
pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

Item {
    id: root

    /// The step values, in order.
    required property var items
    /// The step selected when the slider is first shown.
    property int initialIndex: 0
    readonly property SpeedLimitSliderState sliderState: slider

    signal changed(int index)

    implicitWidth: slider.trackWidth
    implicitHeight: slider.trackHeight

    SpeedLimitSliderState {
        id: slider

        items: root.items
        initialIndex: root.initialIndex
        onSelected: index => root.changed(index)
    }

    Rectangle {
        id: track

        objectName: "track"
        width: slider.trackWidth
        height: slider.trackHeight
        anchors.centerIn: parent
        radius: track.height / 2
        color: slider.trackColor

        Rectangle {
            id: bar

            // Moves animate; the first selection is simply shown.
            property bool animated: false

            objectName: "bar"
            width: slider.barWidth
            height: track.height
            radius: track.radius
            color: slider.barColor

            Behavior on width {
                enabled: bar.animated
                NumberAnimation { duration: 200 }
            }
        }

        Repeater {
            model: slider.items

            Rectangle {
                id: button

                required property int index
                required property int modelData

                objectName: "step" + button.index
                x: slider.buttonX(button.index)
                y: slider.endGap
                width: slider.buttonSize
                height: slider.buttonSize
                radius: slider.buttonSize / 2
                color: slider.buttonColor(button.index, slider.selectedIndex)

                Column {
                    anchors.centerIn: parent
                    spacing: -2 * ScreenAdapter.scaleWidth

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: button.modelData
                        color: slider.textColor(button.index, slider.selectedIndex)
                        font.pixelSize: 13 * ScreenAdapter.scaleText
                        font.bold: true
                        font.family: AppTheme.fontFamily
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Km/h"
                        color: slider.textColor(button.index, slider.selectedIndex)
                        font.pixelSize: 8 * ScreenAdapter.scaleText
                        font.family: AppTheme.fontFamily
                    }
                }

                TapHandler {
                    onTapped: slider.tapItem(button.index)
                }
            }
        }

        DragHandler {
            id: drag

            objectName: "drag"
            target: null
            yAxis.enabled: false
            onActiveChanged: {
                if (drag.active)
                    slider.horizontalDragStart(drag.centroid.pressPosition.x);
            }
            onCentroidChanged: {
                if (drag.active)
                    slider.horizontalDragUpdate(drag.centroid.position.x);
            }
        }
    }

    Component.onCompleted: {
        slider.setUp();
        bar.animated = true;
    }
}
