import QtQuick
import PageKit
import App

// The header of the delivery block or of an abnormal report: its icon and bold title (with the
// "外溢 " tag), and at the right either "更多 " into the delivery log or the report's content,
// which opens in a dialog when it is longer than ten characters.
Item {
    id: root

    required property OrderDetailController controller
    /// A header map: icon, title, outsideTag, showMore, content, contentLong.
    required property var header

    readonly property real unit: ScreenAdapter.scaleWidth

    implicitWidth: 375
    implicitHeight: 44 * unit

    Row {
        id: left

        x: 15 * root.unit
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6 * root.unit
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 20 * root.unit
            height: width
            source: root.header.icon
        }
        Text {
            objectName: "blockTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: UIUtil.oneLine(root.header.title)
            color: AppTheme.textPrimary
            font.pixelSize: 15 * ScreenAdapter.textScaleFactor
            font.weight: Font.Bold
        }
        Rectangle {
            objectName: "outsideTag"
            visible: root.header.outsideTag
            anchors.verticalCenter: parent.verticalCenter
            width: outside.implicitWidth + 8 * root.unit
            height: 18 * root.unit
            radius: 3
            color: AppTheme.warningBackground
            Text {
                id: outside

                anchors.centerIn: parent
                text: "外溢 "
                color: AppTheme.warning
                font.pixelSize: 11 * ScreenAdapter.textScaleFactor
            }
        }
    }
    Item {
        objectName: "moreLink"
        visible: root.header.showMore
        anchors.right: parent.right
        anchors.rightMargin: 15 * root.unit
        width: more.implicitWidth + 14 * root.unit
        height: root.height
        Text {
            id: more

            anchors.verticalCenter: parent.verticalCenter
            text: "更多 "
            color: AppTheme.textTertiary
            font.pixelSize: 13 * ScreenAdapter.textScaleFactor
        }
        Image {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 12 * root.unit
            height: width
            source: "qrc:/assets/public/arrow_right.png"
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.controller.goDeliveryLog()
        }
    }
    Text {
        objectName: "blockContent"
        visible: !root.header.showMore
        anchors.right: parent.right
        anchors.rightMargin: 15 * root.unit
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, root.width - left.width - 45 * root.unit)
        elide: Text.ElideRight
        maximumLineCount: 1
        text: UIUtil.oneLine(root.header.content)
        color: root.header.contentLong ? AppTheme.primaryColor : "black"
        font.pixelSize: 13 * ScreenAdapter.textScaleFactor
        MouseArea {
            anchors.fill: parent
            onClicked: {
                if (root.header.contentLong)
                    root.controller.showContent(root.header.title, root.header.content);
            }
        }
    }
}
