// The QML linter reads only the types the App module describes: the properties used here come
// from a C++ base class outside that description, so it would report them as unknown.
// qmllint disable property type
import QtQuick
import App

// A prefix and the time left until `targetTime` (epoch seconds) in blue, or another prefix and
// the time overdue in red, on the app clock. `finished` fires once when the time runs out.
Item {
    id: root

    property var targetTime
    property string normalPrefix
    property string overtimePrefix
    readonly property CommonCountdownViewState clockState: labelState

    signal finished()

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    CommonCountdownViewState {
        id: labelState
        shown: root.visible
        targetTime: root.targetTime
        normalPrefix: root.normalPrefix
        overtimePrefix: root.overtimePrefix
        onFinished: root.finished()
    }

    Text {
        id: label
        objectName: "countdownText"
        text: labelState.text
        color: labelState.color
        font.pixelSize: 14
    }
}
