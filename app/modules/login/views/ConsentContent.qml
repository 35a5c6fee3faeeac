pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The consent dialog's content: the agreement sentence with its two links, centred.
Text {
    id: root

    required property LoginController controller

    objectName: "consentText"
    horizontalAlignment: Text.AlignHCenter
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    maximumLineCount: 2
    elide: Text.ElideRight
    lineHeight: 1.2
    text: root.controller.consentRichText
    color: AppTheme.textPrimary
    font.family: AppTheme.fontFamily
    font.pixelSize: 15 * ScreenAdapter.scaleText
    onLinkActivated: link => root.controller.launchUrl(link)
}
