pragma ComponentBehavior: Bound
// The QML linter cannot know the properties of the objects typed QtObject here (each can be
// one of several C++ types).
// qmllint disable type
import QtQuick

import App
// The page of a route whose screen is not built yet: it shows the page's name.
Rectangle {
    id: root
    required property QtObject controller
    color: AppTheme.pageBackgroundPlaceholder

    Text {
        anchors.centerIn: parent
        text: root.controller ? root.controller.title : ""
        color: AppTheme.textPrimary
        font.pixelSize: 18
    }
}
