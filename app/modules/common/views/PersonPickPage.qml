// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import PageKit
import App

// The butler choice page "选择管家" and the rider reassignment page "改派骑手": the people in the
// order the server sent them, one to pick, and "确认更改" (grey until somebody is picked).
Rectangle {
    id: root

    required property PersonPickController controller

    readonly property real unit: ScreenAdapter.scaleWidth

    color: AppTheme.pageBackgroundList

    CenteredTitleBar {
        id: bar

        objectName: "titleBar"
        z: 1
        title: root.controller.title
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    ListView {
        id: list

        objectName: "personList"
        anchors.top: bar.bottom
        anchors.topMargin: 8 * root.unit
        anchors.bottom: footer.top
        width: parent.width
        clip: true
        model: root.controller.rows

        delegate: TransferPickRow {
            required property var modelData
            required property int index

            objectName: "personRow" + index
            width: list.width
            name: modelData.name
            workingState: modelData.workingState
            workingStateTime: modelData.workingStateTime
            picked: modelData.picked
            onTapped: root.controller.pick(index)
        }
    }

    Rectangle {
        id: footer

        anchors.bottom: parent.bottom
        width: parent.width
        height: 74 * root.unit + ScreenAdapter.bottomInset
        color: "white"

        Rectangle {
            objectName: "confirmButton"
            x: 15 * root.unit
            y: 12 * root.unit
            width: parent.width - 30 * root.unit
            height: 48 * root.unit
            radius: 6 * root.unit
            color: root.controller.hasPick ? AppTheme.primaryColor : AppTheme.buttonDisabled

            Text {
                anchors.centerIn: parent
                text: "确认更改"
                color: "white"
                font.family: AppTheme.fontFamily
                font.pixelSize: 16 * ScreenAdapter.scaleText
                font.weight: Font.Medium
            }
            TapHandler {
                onTapped: root.controller.rebindButler()
            }
        }
    }
}
