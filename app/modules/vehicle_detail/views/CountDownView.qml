// The QML linter reads only the types the App module describes: the properties used here come
// from a C++ base class outside that description, so it would report them as unknown.
// qmllint disable property type
import QtQuick
import App

// This page's dispatch-window countdown: "车辆剩余派单时间" and the time left until `endTime` (epoch
// seconds) in red, on the app clock's whole seconds.
Row {
    id: root

    property var endTime
    readonly property DetailCountDownState clockState: labelState

    DetailCountDownState {
        id: labelState
        shown: root.visible
        copy: DetailCountDownState.Vehicle
        endTime: root.endTime
    }

    Text {
        objectName: "countdownLabel"
        text: labelState.label
        color: AppTheme.textSecondary
        font.family: AppTheme.fontFamily
        font.pixelSize: 16
    }
    Text {
        objectName: "countdownText"
        text: labelState.text
        color: labelState.color
        font.family: AppTheme.fontFamily
        font.pixelSize: 16
    }
}
