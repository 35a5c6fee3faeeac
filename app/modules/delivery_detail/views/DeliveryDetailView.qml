pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// "配送详情": the order's events as a timeline, one entry per log in the server's order; an
// empty page for no entries.
Rectangle {
    id: root

    required property DeliveryDetailController controller

    color: "white"

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: "配送详情"
        leadingIcon: "qrc:/assets/svg/back_icon.svg"
        onLeadingTapped: root.controller.back()
    }

    ListView {
        objectName: "timeline"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        topMargin: 16 * ScreenAdapter.scaleWidth
        clip: true
        model: root.controller.entries

        delegate: Item {
            id: entry

            required property int index
            required property var modelData

            objectName: "entry" + entry.index
            width: ListView.view.width
            height: Math.max(texts.implicitHeight + 20 * ScreenAdapter.scaleWidth, 44 * ScreenAdapter.scaleWidth)

            TimelineDot {
                objectName: "dot"
                x: 16 * ScreenAdapter.scaleWidth
                width: 12 * ScreenAdapter.scaleWidth
                height: parent.height
                first: entry.index === 0
                last: entry.index === root.controller.entries.length - 1
                color: AppTheme.primaryColor
                dotCentre: 10 * ScreenAdapter.scaleWidth
            }

            Column {
                id: texts

                x: 40 * ScreenAdapter.scaleWidth
                width: parent.width - x - 16 * ScreenAdapter.scaleWidth
                spacing: 4 * ScreenAdapter.scaleWidth

                Item {
                    width: parent.width
                    height: typeName.implicitHeight

                    Text {
                        id: typeName

                        objectName: "typeName"
                        // One line up to the time; a long name ends in an ellipsis.
                        width: Math.max(0, Math.min(implicitWidth, parent.width - time.width - 10 * ScreenAdapter.scaleWidth))
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        text: UIUtil.oneLine(entry.modelData.typeName)
                        color: AppTheme.textPrimary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 15 * ScreenAdapter.textScaleFactor
                        font.weight: Font.Medium
                    }
                    Text {
                        id: time

                        objectName: "time"
                        anchors.right: parent.right
                        text: entry.modelData.time
                        color: AppTheme.textTertiary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 13 * ScreenAdapter.textScaleFactor
                    }
                }
                Text {
                    objectName: "message"
                    width: parent.width
                    text: UIUtil.paragraph(entry.modelData.message)
                    wrapMode: Text.Wrap
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 14 * ScreenAdapter.textScaleFactor
                }
            }
        }
    }
}
