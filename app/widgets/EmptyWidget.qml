import QtQuick
import App

// What a list shows when it has no rows: the placeholder picture with a grey line of text,
// `topSpace` points below the block's top, on the page grey, as wide as the screen is when it is
// made. It fades in once, when first shown.
Rectangle {
    id: root

    property string emptyString: "暂无数据"
    /// Space above the picture.
    property real topSpace: 142.5

    width: UIUtil.currentScreenWidth()
    implicitHeight: content.implicitHeight
    color: AppTheme.pageBackgroundVehicle
    opacity: 0

    Column {
        id: content
        width: parent.width
        topPadding: root.topSpace
        bottomPadding: 23
        spacing: 20

        Image {
            objectName: "emptyImage"
            x: (content.width - width) / 2 + 35
            width: 192
            height: 126.5
            source: "qrc:/assets/public/inreview_placeholder.png"
            sourceSize: Qt.size(384, 253) // qmllint disable type
            fillMode: Image.Stretch
            smooth: true
        }
        Text {
            objectName: "emptyText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.emptyString
            color: AppTheme.textTertiary
            font.pixelSize: 15
        }
    }

    NumberAnimation {
        id: fade
        objectName: "emptyFade"
        target: root
        property: "opacity"
        from: 0
        to: 1
        duration: 600
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }

    Component.onCompleted: fade.start()
}
