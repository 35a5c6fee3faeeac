// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import App

// A working state as a tag of the station lists: its text in its colours, and how long it has
// lasted while the state's start time is present and not 0.
Rectangle {
    id: root

    /// 0-6, or null/undefined.
    property var workingState
    /// Epoch seconds the state began; null, undefined or 0: no counter.
    property var workingStateTime

    // [text, text and border colour, background] per state; the last row for any other value.
    readonly property var table: [
        ["休息中", AppTheme.greyInactive, AppTheme.workRestingBackground],
        ["工作中", AppTheme.workWorking, AppTheme.workWorkingBackground],
        ["排队中", AppTheme.urgent, AppTheme.workQueuingBackground],
        ["等待中", AppTheme.workWaiting, AppTheme.workWaitingBackground],
        ["配送中", AppTheme.primaryColor, AppTheme.workDeliveringBackground],
        ["返程中", AppTheme.workReturning, AppTheme.workReturningBackground],
        ["派单中", AppTheme.workDispatching, AppTheme.workWorkingBackground],
        ["", AppTheme.workOther, AppTheme.workWorkingBackground]
    ]
    readonly property var entry: {
        const s = root.workingState;
        return root.table[(typeof s === "number" && s >= 0 && s <= 6) ? s : 7];
    }
    readonly property bool counting: typeof root.workingStateTime === "number" && root.workingStateTime !== 0

    objectName: "workTag"
    implicitWidth: content.implicitWidth + 8
    implicitHeight: 22
    radius: 2
    color: root.entry[2]
    border.width: 1
    border.color: root.entry[1]

    Row {
        id: content

        anchors.centerIn: parent
        spacing: 2

        Text {
            objectName: "workTagText"
            anchors.verticalCenter: parent.verticalCenter
            text: root.entry[0]
            color: root.entry[1]
            font.pixelSize: 14
        }
        Loader {
            anchors.verticalCenter: parent.verticalCenter
            active: root.counting
            sourceComponent: CounterView {
                workingStateTime: root.workingStateTime
                color: root.entry[1]
            }
        }
    }
}
