// The link-delay read-out of the Bluetooth panels: "<n> ms", red above 500, counting to each new
// value in 150 ms. The panel pushes values through its SmoothDelayDisplayKey, which the state
// attaches itself to; only the text item changes on each step.
import QtQuick
import App

Item {
    id: root

    /// The panel's handle on this read-out.
    property SmoothDelayDisplayKey key
    property real fontSize: 14
    readonly property SmoothDelayDisplayState delayState: delayState

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    SmoothDelayDisplayState {
        id: delayState

        key: root.key
    }

    Text {
        id: label

        objectName: "delayText"
        anchors.verticalCenter: parent.verticalCenter
        text: delayState.text
        color: delayState.color
        font.pixelSize: root.fontSize
        font.weight: 600
    }
}
