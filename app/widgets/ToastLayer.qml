// The app's toast: one short message at a time over everything, at the centre, the top or the
// bottom of the screen. Touches pass through to the page beneath.
pragma ComponentBehavior: Bound
import QtQuick
import App

Item {
    id: root

    readonly property bool showing: OverlayState.toastVisible

    Rectangle {
        id: toast

        objectName: "toast"
        visible: OverlayState.toastVisible
        anchors.horizontalCenter: parent.horizontalCenter
        y: {
            switch (OverlayState.toastGravity) {
            case OverlayState.Top:
                return OverlayState.toastEdgeMargin;
            case OverlayState.Bottom:
                return root.height - OverlayState.toastEdgeMargin - toast.height;
            default:
                return (root.height - toast.height) / 2;
            }
        }
        width: label.width + 2 * OverlayState.toastPaddingH
        height: label.height + 2 * OverlayState.toastPaddingV
        radius: OverlayState.toastRadius
        color: OverlayState.toastBackgroundColor

        Text {
            id: label

            objectName: "toastText"
            anchors.centerIn: parent
            width: Math.min(label.implicitWidth,
                            root.width - 2 * OverlayState.toastEdgeMargin - 2 * OverlayState.toastPaddingH)
            text: UIUtil.paragraph(OverlayState.toastText)
            color: OverlayState.toastTextColor
            font.pixelSize: OverlayState.toastFontSize
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
