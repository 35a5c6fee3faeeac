pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The account-review page: a settings icon instead of a back button, the review picture, the
// notice and the "刷新" button.
Rectangle {
    id: root

    required property InreviewPageController controller

    color: AppTheme.pageBackgroundGrey

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: "账号审核"
        shadow: false
        leadingIcon: "qrc:/assets/public/setting_icon.png"
        onLeadingTapped: root.controller.openSettings()
    }

    Column {
        anchors.top: bar.bottom
        anchors.topMargin: 142.5 * ScreenAdapter.scaleWidth
        anchors.horizontalCenter: parent.horizontalCenter

        Image {
            objectName: "reviewPicture"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.horizontalCenterOffset: 35 * ScreenAdapter.scaleWidth
            width: 192 * ScreenAdapter.scaleWidth
            height: 126.5 * ScreenAdapter.scaleWidth
            source: "qrc:/assets/public/inreview_placeholder.png"
            fillMode: Image.PreserveAspectFit
        }
        Text {
            objectName: "notice"
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 16 * ScreenAdapter.scaleWidth
            bottomPadding: 30 * ScreenAdapter.scaleWidth
            text: "您的torvi站长账号 已在审核中"
            color: AppTheme.textTertiary
            font.family: AppTheme.fontFamily
            font.pixelSize: 17 * ScreenAdapter.scaleText
        }
        Rectangle {
            objectName: "refreshButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 150 * ScreenAdapter.scaleWidth
            height: 45 * ScreenAdapter.scaleWidth
            radius: height / 2
            color: "transparent"
            border.width: 1
            border.color: AppTheme.primaryColor

            Text {
                anchors.centerIn: parent
                text: "刷新"
                color: AppTheme.primaryColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 16 * ScreenAdapter.scaleText
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.refreshStatus()
            }
        }
    }
}
