pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// A page's top bar: the title centred, an optional leading icon that reports taps, and an
// optional shadow line under it.
Rectangle {
    id: root

    property string title
    /// Image of the leading slot (30 design points); empty: no leading item.
    property string leadingIcon
    property bool shadow: true

    signal leadingTapped()

    width: parent ? parent.width : 0
    height: 56 * ScreenAdapter.scaleWidth
    color: "white"

    Item {
        objectName: "leading"
        visible: root.leadingIcon !== ""
        width: 56 * ScreenAdapter.scaleWidth
        height: root.height

        Image {
            anchors.centerIn: parent
            width: 30 * ScreenAdapter.scaleWidth
            height: 30 * ScreenAdapter.scaleWidth
            source: root.leadingIcon
            fillMode: Image.PreserveAspectFit
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.leadingTapped()
        }
    }

    Text {
        objectName: "title"
        anchors.centerIn: parent
        text: UIUtil.oneLine(root.title)
        color: AppTheme.textPrimary
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.appBarTitleSize * ScreenAdapter.textScaleFactor
        font.weight: AppTheme.appBarTitleWeight
    }

    Rectangle {
        visible: root.shadow
        anchors.top: parent.bottom
        width: parent.width
        height: 1
        color: AppTheme.black8
    }
}
