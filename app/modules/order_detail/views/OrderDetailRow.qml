import QtQuick
import PageKit
import App

// A row of the order detail: the label in a fixed column, the value (at most five lines), an
// optional "复制" chip, and an optional person at the right who can be called (in the primary
// colour when a number is known, else dark grey and inert).
Item {
    id: root

    required property OrderDetailController controller
    /// A row map: label, value, showCopy, hasTail, tailStr, hasTailAction, callName, callMobile.
    required property var row

    readonly property real unit: ScreenAdapter.scaleWidth

    implicitWidth: 375
    implicitHeight: Math.max(value.implicitHeight, 22 * unit) + 14 * unit

    Text {
        objectName: "rowLabel"
        x: 15 * root.unit
        y: 7 * root.unit
        width: 70 * root.unit
        text: root.row.label
        color: AppTheme.textTertiary
        font.pixelSize: 14 * ScreenAdapter.textScaleFactor
    }
    Text {
        id: value

        objectName: "rowValue"
        x: 85 * root.unit
        y: 7 * root.unit
        // From the row, not from `visible`: a covered page is hidden, and the value would widen.
        width: root.width - x - 15 * root.unit - (root.row.showCopy ? copy.width + 8 * root.unit : 0)
               - (root.row.hasTail ? tail.width + 8 * root.unit : 0)
        text: UIUtil.paragraph(root.row.value)
        color: AppTheme.textPrimary
        wrapMode: Text.Wrap
        maximumLineCount: 5
        elide: Text.ElideRight
        font.pixelSize: 14 * ScreenAdapter.textScaleFactor
    }
    Rectangle {
        id: copy

        objectName: "copyChip"
        visible: root.row.showCopy
        anchors.right: parent.right
        anchors.rightMargin: 15 * root.unit
        y: 6 * root.unit
        width: copyText.implicitWidth + 12 * root.unit
        height: 22 * root.unit
        radius: 3
        border.color: AppTheme.greyMedium
        border.width: 1
        Text {
            id: copyText

            anchors.centerIn: parent
            text: "复制"
            color: AppTheme.textSecondary
            font.pixelSize: 12 * ScreenAdapter.textScaleFactor
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.controller.copyText(root.row.value)
        }
    }
    Item {
        id: tail

        objectName: "tail"
        visible: root.row.hasTail
        anchors.right: parent.right
        anchors.rightMargin: 15 * root.unit
        y: 4 * root.unit
        width: tailRow.implicitWidth
        height: 26 * root.unit

        Row {
            id: tailRow

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4 * root.unit
            Text {
                objectName: "tailText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 96 * root.unit)
                clip: true
                text: UIUtil.oneLine(root.row.tailStr)
                color: root.row.hasTailAction ? AppTheme.primaryColor : AppTheme.textSecondary
                font.pixelSize: 14 * ScreenAdapter.textScaleFactor

                // A name too long for the area fades out at its end.
                Rectangle {
                    objectName: "tailFade"
                    visible: parent.implicitWidth > parent.width
                    anchors.right: parent.right
                    height: parent.height
                    width: 18 * root.unit
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: AppTheme.white0 }
                        GradientStop { position: 1; color: "white" }
                    }
                }
            }
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 18 * root.unit
                height: width
                sourceSize: Qt.size(54, 54) // qmllint disable type
                source: "qrc:/assets/svg/phone_round.svg"
            }
        }
        MouseArea {
            objectName: "tailArea"
            anchors.fill: parent
            onClicked: {
                if (root.row.hasTailAction)
                    root.controller.callPerson(root.row.callName, root.row.callMobile);
            }
        }
    }
}
