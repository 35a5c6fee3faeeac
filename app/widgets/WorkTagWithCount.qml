// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import App

// The working state of a person or vehicle: its text on its background in a thin frame of its
// colour, followed inside the frame by the time spent in the state (CounterView, on the app
// clock) when `workingStateTime` is present and not 0. Pass 0 for the tag alone.
Row {
    id: root

    /// 0-6, or null/undefined (no text, grey).
    property var workingState
    /// Epoch seconds the state began; null, undefined or 0: no counter.
    property var workingStateTime
    readonly property color textColor: UIUtil.getDisplayTextColor(workingState)
    readonly property bool counting: UIUtil.showsWorkCounter(workingStateTime)

    Rectangle {
        objectName: "workTag"
        height: 22
        width: content.implicitWidth + 8
        radius: 2
        color: UIUtil.getDisplayBgColor(root.workingState)
        border.width: 1
        border.color: root.textColor

        Row {
            id: content
            anchors.centerIn: parent

            Text {
                objectName: "workTagText"
                anchors.verticalCenter: parent.verticalCenter
                text: UIUtil.getWorkStateText(root.workingState)
                color: root.textColor
                font.pixelSize: 14
            }
            Loader {
                objectName: "workTagCounter"
                anchors.verticalCenter: parent.verticalCenter
                active: root.counting
                visible: active
                sourceComponent: CounterView {
                    workingStateTime: root.workingStateTime
                    color: root.textColor
                }
            }
        }
    }
}
