pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The control-choice sheet: one row of square tiles (the items' view elements, white or
// 0xffe9ecf1) above a white "取消" row, on 0xffacb7e2. Every tile reacts to a tap and a long press.
Rectangle {
    id: root

    required property ControlSheetState sheet

    readonly property real side: root.sheet.count > 0 ? (root.width - 40) / root.sheet.count : 0

    color: AppTheme.controlSheetBackground
    implicitHeight: 15 + body.implicitHeight + 10 + ScreenAdapter.bottomInset

    Column {
        id: body

        x: 15
        y: 15
        width: root.width - 30
        spacing: 15
        transform: Translate {
            id: slide
            y: 100
        }

        Row {
            spacing: 10

            Repeater {
                model: root.sheet.count

                delegate: Rectangle {
                    id: tile

                    required property int index

                    objectName: "tile" + tile.index
                    width: root.side
                    height: root.side
                    radius: 8
                    color: root.sheet.enabled[tile.index] ? "white" : AppTheme.controlTileDisabled

                    Loader {
                        id: content

                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, tile.width - 16)
                        height: Math.min(implicitHeight, tile.height - 16)
                        Component.onCompleted: content.setSource(root.sheet.tileSources[tile.index],
                                                                 root.sheet.tileProperties[tile.index])
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.sheet.tap(tile.index)
                        onPressAndHold: root.sheet.longPress(tile.index)
                    }
                }
            }
        }

        Rectangle {
            objectName: "cancelRow"
            width: body.width
            height: 50
            radius: 8
            color: "white"

            Text {
                anchors.centerIn: parent
                text: "取消"
                color: Qt.rgba(0, 0, 0, 0.87)
                font.family: AppTheme.fontFamily
                font.pixelSize: root.sheet.textSize
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.sheet.cancel()
            }
        }
    }

    NumberAnimation {
        target: slide
        property: "y"
        from: 100
        to: 0
        duration: 300
        easing.type: Easing.OutCubic
        running: true
    }
}
