// The QML linter reads only the types the App module describes: the properties used here come
// from a C++ base class outside that description, so it would report them as unknown.
// qmllint disable property type
import QtQuick
import App

// The order card's countdown: "剩余" and the time left until `planFinishTime` (epoch seconds)
// in the theme's primary colour, or "超时" and the time overdue in red.
Item {
    id: root

    property var planFinishTime
    readonly property CountDownViewState clockState: labelState

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    CountDownViewState {
        id: labelState
        shown: root.visible
        planFinishTime: root.planFinishTime
    }

    Text {
        id: label
        objectName: "countdownText"
        text: labelState.text
        color: labelState.color
        font.pixelSize: 14
    }
}
