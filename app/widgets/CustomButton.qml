// The fixed "取消" button (the vehicle page of the vehicle-manager mode): 85 design units wide,
// 38 high, fully rounded; outlined or filled in the brand blue. tapped() follows the tap feedback.
import QtQuick
import PageKit
import App

Rectangle {
    id: root

    property alias outlined: buttonStyle.outlined

    signal tapped()

    width: 85 * ScreenAdapter.scaleWidth
    height: 38
    radius: 20
    color: buttonStyle.fill
    border.width: buttonStyle.borderWidth
    border.color: buttonStyle.border

    CustomButtonStyle {
        id: buttonStyle
    }

    Text {
        objectName: "title"
        anchors.centerIn: parent
        text: "取消"
        color: buttonStyle.title
        font.pixelSize: 16
        lineHeightMode: Text.FixedHeight
        lineHeight: 16
        verticalAlignment: Text.AlignVCenter
    }

    // Stands in for the ink ripple while pressed.
    Rectangle {
        objectName: "pressHighlight"
        anchors.fill: parent
        radius: parent.radius
        color: root.outlined ? AppTheme.primary12 : AppTheme.white20
        visible: buttonTap.pressed
    }

    TapHandler {
        id: buttonTap

        onTapped: {
            TapFeedback.tap();
            root.tapped();
        }
    }
}
