import QtQuick
import App

// One row of the staff detail pages' settings: the label at the left, then the value, and the
// row's own controls (`trailing`) at the right; a thin line under it unless it is the last.
Rectangle {
    id: root

    property string label
    property string value
    property color valueColor: AppTheme.textPrimary
    property bool separator: true
    /// The controls at the right end of the row.
    default property alias trailing: trailingHolder.data

    width: parent ? parent.width : 0
    height: 52
    color: "white"

    Row {
        id: line

        x: 15
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Text {
            id: label

            objectName: "label"
            text: root.label
            color: AppTheme.textTertiary
            font.family: AppTheme.fontFamily
            font.pixelSize: 15
        }
        Text {
            objectName: "value"
            // One line up to the row's controls; a long value ends in an ellipsis.
            width: Math.max(0, Math.min(implicitWidth, trailingHolder.x - line.x - label.width - 2 * line.spacing))
            elide: Text.ElideRight
            maximumLineCount: 1
            text: UIUtil.oneLine(root.value)
            color: root.valueColor
            font.family: AppTheme.fontFamily
            font.pixelSize: 15
        }
    }
    Row {
        id: trailingHolder

        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
    }
    Rectangle {
        visible: root.separator
        x: 15
        anchors.bottom: parent.bottom
        width: parent.width - 15
        height: 0.5
        color: AppTheme.border
    }
}
