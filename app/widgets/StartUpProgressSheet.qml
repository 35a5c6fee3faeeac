pragma ComponentBehavior: Bound
// The QML linter reads only the types the App module describes: the properties used here come
// from a C++ base class outside that description, so it would report them as unknown.
// qmllint disable type
import QtQuick
import PageKit
import App

// The start-up progress sheet: a close icon, "预计等待 2分钟 完成启动" and the three steps
// "开机", "联网", "模块" joined by two connectors, following the observed vehicle.
PartRoundedRect {
    id: root

    required property StartUpProgressState sheet

    readonly property var labels: ["开机", "联网", "模块"]

    component Step: Column {
        id: step

        required property int position

        objectName: "step" + step.position
        width: 50
        spacing: 14

        AnimatedImage {
            objectName: "image"
            width: 50
            height: 50
            source: root.sheet.stepImages[step.position - 1]
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
        Text {
            objectName: "label"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.labels[step.position - 1]
            color: root.sheet.stepColors[step.position - 1]
            font.family: AppTheme.fontFamily
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
    }

    component Connector: Text {
        id: connector

        required property int index

        objectName: "connector" + connector.index
        bottomPadding: 30
        text: "--------"
        color: root.sheet.connectorColors[connector.index - 1]
        font.family: AppTheme.fontFamily
        font.pixelSize: 17
        font.weight: Font.DemiBold
    }

    implicitHeight: 282 + ScreenAdapter.bottomInset
    radius: 8
    roundBottom: false

    Item {
        id: closeRow

        width: root.width
        height: 50

        Image {
            objectName: "closeIcon"
            anchors.right: parent.right
            width: 50
            height: 50
            source: "qrc:/assets/public/sheet_close.png"
            fillMode: Image.Pad
            sourceSize: Qt.size(20, 20)

            MouseArea {
                anchors.fill: parent
                onClicked: root.sheet.close()
            }
        }
    }

    Item {
        id: headingBox

        anchors.top: closeRow.bottom
        width: root.width
        height: 50

        Text {
            objectName: "heading"
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.StyledText
            text: "预计等待<font color=\"" + AppTheme.primaryColorName + "\"> 2分钟 </font>完成启动"
            color: "black"
            font.family: AppTheme.fontFamily
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
    }

    Item {
        id: stepsRow

        anchors.top: headingBox.bottom
        anchors.bottom: footer.top
        x: 30
        width: root.width - 60

        Row {
            id: steps

            anchors.bottom: parent.bottom
            spacing: Math.max(0, (stepsRow.width - steps.partsWidth) / 4)

            readonly property real partsWidth: 150 + first.implicitWidth + second.implicitWidth

            Step {
                anchors.bottom: parent.bottom
                position: 1
            }
            Connector {
                id: first

                anchors.bottom: parent.bottom
                index: 1
            }
            Step {
                anchors.bottom: parent.bottom
                position: 2
            }
            Connector {
                id: second

                anchors.bottom: parent.bottom
                index: 2
            }
            Step {
                anchors.bottom: parent.bottom
                position: 3
            }
        }
    }

    Item {
        id: footer

        anchors.bottom: parent.bottom
        width: root.width
        height: 50 + ScreenAdapter.bottomInset
    }
}
