pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The text-choice sheet: a rounded group of text rows and a separate "取消" row, inset from the
// screen edges on a transparent background.
Item {
    id: root

    required property CommonSheetState sheet

    readonly property int rowCount: root.sheet.items.length

    // Ends 10 points above the bottom safe-area inset.
    implicitHeight: body.implicitHeight + 10 + ScreenAdapter.bottomInset

    Column {
        id: body

        x: 15
        width: root.width - 30
        transform: Translate {
            id: slide
            y: 100
        }

        Rectangle {
            objectName: "choiceGroup"
            visible: root.rowCount > 0
            width: body.width
            height: root.rowCount * 50 + Math.max(0, root.rowCount - 1)
            radius: 8
            color: "white"

            Column {
                anchors.fill: parent

                Repeater {
                    model: root.sheet.items

                    delegate: Item {
                        id: row

                        required property int index
                        required property string modelData

                        objectName: "choice" + row.index
                        width: body.width
                        height: row.index > 0 ? 51 : 50

                        Rectangle {
                            visible: row.index > 0
                            width: parent.width
                            height: 1
                            color: AppTheme.dividerSheet
                        }
                        Text {
                            anchors.centerIn: parent
                            anchors.verticalCenterOffset: row.index > 0 ? 0.5 : 0
                            text: UIUtil.oneLine(row.modelData)
                            color: AppTheme.textPrimary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: root.sheet.textSize
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: root.sheet.choose(row.index)
                        }
                    }
                }
            }
        }

        Item {
            visible: root.rowCount > 0
            width: 1
            height: 15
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
                color: AppTheme.danger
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
