pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The consent dialog's content: the agreement sentence with its two links, centred. It keeps
// its own copy of the sentence: the dialog is still fading out when a login through it has
// replaced the login page, and its controller is gone by then.
Text {
    id: root

    required property string consentText
    // Only a tap on a link uses the page's controller, while the dialog is open.
    required property LoginController controller

    objectName: "consentText"
    horizontalAlignment: Text.AlignHCenter
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    maximumLineCount: 2
    elide: Text.ElideRight
    lineHeight: 1.2
    text: root.consentText
    color: AppTheme.textPrimary
    font.family: AppTheme.fontFamily
    font.pixelSize: 15 * ScreenAdapter.scaleText
    onLinkActivated: link => {
        if (root.controller)
            root.controller.launchUrl(link);
    }
}
