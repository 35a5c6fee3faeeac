import QtQuick
import PageKit
import App

// One person of an order card: the role, the name in the primary colour (or `fallback` when the
// order names nobody) and the round phone icon; a tap asks before calling.
Item {
    id: root

    required property RealTimeOrdersController controller
    /// "装货", "管家" or "骑手".
    property string role
    property var name
    property var mobile
    /// Shown in place of a missing name.
    property string fallback
    /// The phone icon shows only when the order names the person.
    property bool phoneOnlyWithName: false
    /// The width the row may take at most: a longer name ends in an ellipsis.
    property real maxWidth: Infinity

    readonly property real unit: ScreenAdapter.scaleWidth
    readonly property bool named: root.name !== null && root.name !== undefined && root.name !== ""

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(row.implicitHeight, 30 * unit)

    Row {
        id: row

        anchors.verticalCenter: parent.verticalCenter
        spacing: 4 * root.unit

        Text {
            id: roleText

            objectName: "role"
            anchors.verticalCenter: parent.verticalCenter
            text: root.role
            color: AppTheme.textSecondary
            font.pixelSize: 13 * ScreenAdapter.textScaleFactor
        }
        Text {
            objectName: "name"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, root.maxWidth - roleText.width - 2 * row.spacing
                                                       - (!root.phoneOnlyWithName || root.named ? phone.width : 0)))
            elide: Text.ElideRight
            maximumLineCount: 1
            text: root.named ? UIUtil.oneLine(root.name) : root.fallback
            color: AppTheme.primaryColor
            font.pixelSize: 13 * ScreenAdapter.textScaleFactor
        }
        Image {
            id: phone

            objectName: "phoneIcon"
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.phoneOnlyWithName || root.named
            width: 18 * root.unit
            height: width
            sourceSize: Qt.size(54, 54) // qmllint disable type
            source: "qrc:/assets/svg/phone_round.svg"
        }
    }
    MouseArea {
        objectName: "callArea"
        anchors.fill: parent
        onClicked: {
            if (root.named)
                root.controller.callPerson(root.name, root.mobile ? root.mobile : "");
        }
    }
}
