pragma ComponentBehavior: Bound
// The QML linter reads only the types the App module describes: the properties used here come
// from a C++ base class outside that description, so it would report them as unknown.
// qmllint disable type
import QtQuick
import PageKit
import App

// The settings page "设置": shop, community management and shifts in one block, the version row
// and account deletion each apart, and the log-out bar fixed above the bottom safe area.
Rectangle {
    id: root

    required property SettingPageController controller

    color: AppTheme.pageBackgroundGrey

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: "设置"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: logoutBar.top
        width: parent.width
        contentHeight: rows.height + 20
        clip: true

        Column {
            id: rows

            y: 10
            width: parent.width

            SettingsRow {
                objectName: "shopRow"
                icon: "qrc:/assets/images/shop_icon.png"
                text: root.controller.shopLabel
                divider: root.controller.showCommunity || root.controller.showArrange
                onTapped: root.controller.goSwitchShop()
            }
            SettingsRow {
                objectName: "communityRow"
                visible: root.controller.showCommunity
                icon: "qrc:/assets/images/community_icon.png"
                text: "社区管理"
                divider: root.controller.showArrange
                onTapped: root.controller.goCommunityManage()
            }
            SettingsRow {
                objectName: "arrangeRow"
                visible: root.controller.showArrange
                icon: "qrc:/assets/svg/arrange_icon.svg"
                text: "排班考勤"
                onTapped: root.controller.goArrangement()
            }
            Item { width: 1; height: 12 }
            SettingsRow {
                objectName: "versionRow"
                icon: "qrc:/assets/images/version_icon.png"
                text: root.controller.versionText
                note: root.controller.hasNewVersion ? "有新版本" : ""
                noteColor: "red"
                showArrow: root.controller.hasNewVersion
                onTapped: root.controller.openOffer()
            }
            Item { width: 1; height: 12 }
            SettingsRow {
                objectName: "deleteRow"
                icon: "qrc:/assets/images/delete_icon.png"
                text: "注销账号"
                note: "注销后无法恢复，请谨慎操作"
                onTapped: root.controller.goAccountDeletion()
            }
        }
    }

    Rectangle {
        id: logoutBar

        objectName: "logoutButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: ScreenAdapter.bottomInset
        width: parent.width
        height: 50
        color: AppTheme.primaryColor

        Text {
            anchors.centerIn: parent
            text: "退出登录"
            color: "white"
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.controller.logout()
        }
    }
}
