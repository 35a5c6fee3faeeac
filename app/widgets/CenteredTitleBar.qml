pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// A page's top bar: the title centred, an optional leading icon that reports taps, and an
// optional shadow line under it. A page may place its own buttons in the bar (anchored to its
// right edge, say); the title keeps clear of them and of the leading slot on both sides, so it
// stays centred, and a title too long for the room between them ends in "…".
Rectangle {
    id: root

    property string title
    /// Image of the leading slot (30 design points); empty: no leading item.
    property string leadingIcon
    property bool shadow: true

    /// The room kept free at each side of the title: the leading slot, or the widest reach of the
    /// page's own items into the bar from the side they sit on, with a small gap. Read from their
    /// geometry, never from `visible` (a covered page is hidden).
    readonly property real sideRoom: {
        const gap = 8 * ScreenAdapter.scaleWidth;
        let room = root.leadingIcon !== "" ? leading.width : 0;
        const items = root.children;
        for (let i = 0; i < items.length; ++i) {
            const item = items[i];
            if (item === leading || item === titleText || item === shadowLine)
                continue;
            const fromLeft = item.x + item.width / 2 < root.width / 2;
            room = Math.max(room, (fromLeft ? item.x + item.width : root.width - item.x) + gap);
        }
        return Math.max(room, 15 * ScreenAdapter.scaleWidth);
    }

    signal leadingTapped()

    width: parent ? parent.width : 0
    height: 56 * ScreenAdapter.scaleWidth
    color: "white"

    Item {
        id: leading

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
        id: titleText

        objectName: "title"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, Math.max(0, root.width - 2 * root.sideRoom))
        elide: Text.ElideRight
        text: UIUtil.oneLine(root.title)
        color: AppTheme.textPrimary
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.appBarTitleSize * ScreenAdapter.textScaleFactor
        font.weight: AppTheme.appBarTitleWeight
    }

    Rectangle {
        id: shadowLine

        visible: root.shadow
        anchors.top: parent.bottom
        width: parent.width
        height: 1
        color: AppTheme.black8
    }
}
