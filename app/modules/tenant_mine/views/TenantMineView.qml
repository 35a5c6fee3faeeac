pragma ComponentBehavior: Bound
// The QML linter reads only the types the App module describes: the properties used here come
// from a C++ base class outside that description, so it would report them as unknown.
// qmllint disable type
import QtQuick
import App

// The vehicle manager's "mine" tab "设置": trip records, notifications, feedback, shop,
// (community and shifts for other users) in one block; the version row, account deletion and the
// log-out row each apart.
Rectangle {
    id: root

    required property TenantMineController controller

    color: AppTheme.pageBackgroundGrey

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: "设置"
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: rows.height + 20
        clip: true

        Column {
            id: rows

            y: 10
            width: parent.width

            SettingsRow {
                objectName: "travelRecordRow"
                icon: "qrc:/assets/svg/travel_record_icon.svg"
                text: "行程记录"
                divider: true
                onTapped: root.controller.goTravelRecord()
            }
            SettingsRow {
                objectName: "notifyRow"
                icon: "qrc:/assets/svg/arrived_bell_icon.svg"
                text: "车辆通知"
                divider: true
                onTapped: root.controller.goNotifyConfigList()
            }
            SettingsRow {
                objectName: "feedbackRow"
                icon: "qrc:/assets/svg/feedback_icon.svg"
                iconTint: AppTheme.primaryColor
                text: "意见反馈"
                divider: true
                onTapped: root.controller.launchUrl()
            }
            SettingsRow {
                objectName: "shopRow"
                icon: "qrc:/assets/svg/current_shop_icon.svg"
                text: root.controller.shopLabel
                divider: root.controller.showCommunity || root.controller.showArrange
                onTapped: root.controller.goSwitchShop()
            }
            SettingsRow {
                objectName: "communityRow"
                visible: root.controller.showCommunity
                icon: "qrc:/assets/svg/version_icon.svg"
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
                icon: "qrc:/assets/svg/version_icon.svg"
                text: root.controller.versionText
                note: root.controller.hasNewVersion ? "有新版本" : ""
                noteColor: "red"
                showArrow: root.controller.hasNewVersion
                onTapped: root.controller.openOffer()
            }
            Item { width: 1; height: 12 }
            SettingsRow {
                objectName: "deleteRow"
                icon: "qrc:/assets/svg/delete_account.svg"
                text: "注销账号"
                note: "注销后无法恢复，请谨慎操作"
                onTapped: root.controller.goAccountDeletion()
            }
            Item { width: 1; height: 12 }
            Rectangle {
                objectName: "logoutRow"
                width: parent.width
                height: 54
                color: "white"

                Text {
                    anchors.centerIn: parent
                    text: "退出登录"
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16
                    font.bold: true
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.controller.logout()
                }
            }
        }
    }
}
