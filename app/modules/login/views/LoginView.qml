pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The login page: a blue header with the logo and the title, and the form panel with the phone
// field, the code row, the agreement row and the login button.
Rectangle {
    id: root

    required property LoginController controller

    // The phone's status bar lies over the header; a desktop window has none.
    readonly property real statusBarInset: 0
    readonly property real headerHeight: Math.round(ScreenAdapter.screenHeight * 0.3) + statusBarInset
    readonly property real sidePadding: 30 * ScreenAdapter.scaleWidth
    readonly property color hintColor: AppTheme.textHint
    readonly property color inputColor: AppTheme.textPrimary
    readonly property color dividerColor: AppTheme.divider
    // The on-screen keyboard (its rectangle is empty while it is hidden).
    readonly property var inputMethod: Qt.inputMethod

    color: "white"

    Component.onCompleted: phoneField.forceActiveFocus()

    Flickable {
        id: scroller
        anchors.fill: parent
        // The keyboard shrinks the scroll area, so the form can be scrolled into view.
        // The input method is gone while the app shuts down.
        anchors.bottomMargin: root.inputMethod ? root.inputMethod.keyboardRectangle.height : 0
        contentWidth: width
        contentHeight: Math.max(height, panel.y + panel.height)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Rectangle {
            id: header
            objectName: "header"
            width: parent.width
            height: root.headerHeight
            gradient: Gradient {
                GradientStop { position: 0.0; color: AppTheme.loginGradientTop }
                GradientStop { position: 1.0; color: AppTheme.primaryColor }
            }

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: (root.statusBarInset - 20 * ScreenAdapter.scaleWidth) / 2
                spacing: 12 * ScreenAdapter.scaleWidth

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 76 * ScreenAdapter.scaleWidth
                    height: width
                    radius: width / 2
                    color: "white"

                    Image {
                        objectName: "logo"
                        anchors.centerIn: parent
                        width: 60 * ScreenAdapter.scaleWidth
                        height: width
                        source: "qrc:/assets/images/logo_r.png"
                        fillMode: Image.PreserveAspectFit
                        smooth: true
                        mipmap: true
                    }
                }

                Text {
                    objectName: "title"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "手机验证码登录"
                    color: "white"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 20 * ScreenAdapter.scaleText
                    font.weight: Font.DemiBold
                }
            }
        }

        Rectangle {
            id: panel
            objectName: "panel"
            y: header.height - 20 * ScreenAdapter.scaleWidth
            width: parent.width
            height: Math.max(form.implicitHeight + 40 * ScreenAdapter.scaleWidth, scroller.height - y)
            radius: 20 * ScreenAdapter.scaleRadius
            color: "white"

            Column {
                id: form
                x: root.sidePadding
                y: 30 * ScreenAdapter.scaleWidth
                width: parent.width - 2 * root.sidePadding

                // Phone field.
                Item {
                    width: parent.width
                    height: 50 * ScreenAdapter.scaleWidth

                    TextInput {
                        id: phoneField
                        objectName: "phoneField"
                        anchors.fill: parent
                        verticalAlignment: TextInput.AlignVCenter
                        color: root.inputColor
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 16 * ScreenAdapter.scaleText
                        inputMethodHints: Qt.ImhDigitsOnly
                        selectByMouse: true
                        clip: true
                        onTextEdited: {
                            const formatted = root.controller.formatPhoneInput(text, cursorPosition);
                            if (text !== formatted.text)
                                text = formatted.text;
                            cursorPosition = formatted.cursor;
                            root.controller.phoneTextChanged(text);
                        }
                    }
                    Text {
                        anchors.fill: parent
                        verticalAlignment: Text.AlignVCenter
                        visible: phoneField.text.length === 0
                        text: "请输入手机号码"
                        color: root.hintColor
                        font: phoneField.font
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: root.dividerColor
                }

                // Code row.
                Item {
                    width: parent.width
                    height: 50 * ScreenAdapter.scaleWidth

                    TextInput {
                        id: codeField
                        objectName: "codeField"
                        anchors.left: parent.left
                        anchors.right: codeButton.left
                        anchors.rightMargin: 10 * ScreenAdapter.scaleWidth
                        anchors.top: parent.top
                        anchors.bottom: parent.bottom
                        verticalAlignment: TextInput.AlignVCenter
                        color: root.inputColor
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 16 * ScreenAdapter.scaleText
                        inputMethodHints: Qt.ImhDigitsOnly
                        maximumLength: 4
                        clip: true
                        onTextEdited: {
                            const digits = root.controller.formatCodeInput(text);
                            if (text !== digits)
                                text = digits;
                            root.controller.codeTextChanged(text);
                        }
                    }
                    Text {
                        anchors.fill: codeField
                        verticalAlignment: Text.AlignVCenter
                        visible: codeField.text.length === 0
                        text: "请输入验证码"
                        color: root.hintColor
                        font: codeField.font
                    }
                    LoginFormCode {
                        id: codeButton
                        objectName: "codeButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        countdown: root.controller.countdownSeconds
                        available: root.controller.canGetCode
                        onTapCallback: button => root.controller.requestVerifyCode(button)
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: root.dividerColor
                }

                Item {
                    width: 1
                    height: 15 * ScreenAdapter.scaleWidth
                }

                // Agreement row: a tap outside the links toggles the tick.
                Item {
                    id: agreementRow
                    objectName: "agreementRow"
                    width: parent.width
                    height: Math.max(tick.height, agreementText.implicitHeight)

                    MouseArea {
                        objectName: "agreementToggle"
                        anchors.fill: parent
                        onClicked: root.controller.toggleAgreed()
                    }
                    Image {
                        id: tick
                        objectName: "agreementTick"
                        y: Math.max(0, (agreementText.font.pixelSize * 1.4 - height) / 2)
                        width: 18 * ScreenAdapter.scaleWidth
                        height: width
                        source: root.controller.agreed ? "qrc:/assets/images/login_checked.png"
                                                       : "qrc:/assets/images/login_uncheck.png"
                        mipmap: true
                    }
                    Text {
                        id: agreementText
                        objectName: "agreementText"
                        anchors.left: tick.right
                        anchors.leftMargin: 6 * ScreenAdapter.scaleWidth
                        anchors.right: parent.right
                        textFormat: Text.RichText
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        lineHeight: 1.2
                        text: root.controller.agreementRichText
                        color: AppTheme.textTertiary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 12 * ScreenAdapter.scaleText
                        onLinkActivated: link => root.controller.launchUrl(link)
                    }
                }

                Item {
                    width: 1
                    height: 40 * ScreenAdapter.scaleWidth
                }

                Rectangle {
                    objectName: "loginButton"
                    width: parent.width
                    height: 45 * ScreenAdapter.scaleWidth
                    radius: 22.5 * ScreenAdapter.scaleRadius
                    color: root.controller.loginButtonColor

                    Text {
                        anchors.centerIn: parent
                        text: "登录"
                        color: "white"
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 17 * ScreenAdapter.scaleText
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.controller.loginBtnClick()
                    }
                }
            }
        }
    }
}
