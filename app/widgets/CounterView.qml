// The QML linter reads only the types the App module describes: the properties used here come
// from a C++ base class outside that description, so it would report them as unknown.
// qmllint disable property type
import QtQuick
import App

// How long since `workingStateTime` (epoch seconds), on the app clock, in `color`.
Item {
    id: root

    property var workingStateTime
    property color color: AppTheme.textPrimary
    readonly property CounterViewState clockState: labelState

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    CounterViewState {
        id: labelState
        shown: root.visible
        workingStateTime: root.workingStateTime
        textColor: root.color
    }

    Text {
        id: label
        objectName: "counterText"
        text: labelState.text
        color: labelState.color
        font.pixelSize: 14
    }
}
