pragma ComponentBehavior: Bound
import QtQuick
import App

// The header of an order card: the title in bold (up to two lines) with the tags that apply on
// the left; on the right the finish time of a finished order, or the countdown to its deadline.
// What it shows is CommonItemHeaderState's.
Item {
    id: root

    /// The order: a TaskModel value or its JSON object.
    required property var task
    readonly property CommonItemHeaderState headerState: header

    implicitWidth: 375
    implicitHeight: Math.max(left.implicitHeight, rightEnd.implicitHeight) + 20

    CommonItemHeaderState {
        id: header
        task: root.task
    }

    Row {
        id: left

        x: 15
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        Text {
            id: title

            objectName: "title"
            anchors.verticalCenter: parent.verticalCenter
            // As wide as the title on one line, measured apart: a wrapped text's own implicit width
            // follows the width it was laid out at, so a run without a break point (wrapped
            // anywhere) made a width bound to it loop.
            width: Math.min(titleWidth.implicitWidth,
                            Math.max(0, root.width - 30 - rightEnd.width - 10 - tags.width - left.spacing))
            // A title that does not fit beside the tags and the deadline takes a second line (the
            // room number at its end is what tells two orders of one building apart); a run with
            // no break point wraps anywhere.
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            text: UIUtil.oneLine(header.title)
            font.pixelSize: 16
            font.weight: 700
            color: "black"
        }
        Row {
            id: tags

            anchors.verticalCenter: parent.verticalCenter
            spacing: 5

            Repeater {
                model: header.tags

                Rectangle {
                    id: pill

                    required property var modelData

                    objectName: "headerTag"
                    width: pillText.implicitWidth + 16
                    height: 22
                    radius: 10
                    color: modelData.backgroundColor

                    Text {
                        id: pillText

                        anchors.centerIn: parent
                        text: UIUtil.oneLine(pill.modelData.text)
                        color: pill.modelData.textColor
                        font.pixelSize: 14
                        font.strikeout: pill.modelData.struckThrough
                    }
                }
            }
        }
    }

    // The title on one line, never shown: the width the title asks for.
    Text {
        id: titleWidth

        visible: false
        text: title.text
        font: title.font
    }

    Item {
        id: rightEnd

        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: header.finished ? finishTime.implicitWidth : countdown.implicitWidth
        implicitHeight: header.finished ? finishTime.implicitHeight : countdown.implicitHeight
        width: implicitWidth
        height: implicitHeight

        Text {
            id: finishTime

            objectName: "finishTime"
            anchors.right: parent.right
            visible: header.finished
            text: UIUtil.oneLine(header.finishText)
            color: header.finishColor
            font.pixelSize: 14
        }
        CountDownView {
            id: countdown

            objectName: "countdown"
            anchors.right: parent.right
            visible: !header.finished
            planFinishTime: header.finished ? undefined : header.planFinishTime
        }
    }
}
