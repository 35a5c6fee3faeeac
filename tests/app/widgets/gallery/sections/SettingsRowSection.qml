import QtQuick
import App
import Gallery

GallerySection {
    component: "SettingsRow"
    widths: [320, 375]

    GalleryCase {
        caption: "a block with hairlines; a red note with the arrow; a grey note; no arrow"
        Column {
            width: parent.width
            SettingsRow {
                icon: "qrc:/assets/images/shop_icon.png"
                text: "当前门店  望京配送站"
                divider: true
            }
            SettingsRow {
                icon: "qrc:/assets/svg/arrange_icon.svg"
                text: "排班考勤"
            }
            Item { width: 1; height: 12 }
            SettingsRow {
                icon: "qrc:/assets/images/version_icon.png"
                text: "版本2.3.1.45"
                note: "有新版本"
                noteColor: "red"
            }
            SettingsRow {
                icon: "qrc:/assets/images/version_icon.png"
                text: "版本2.3.1.45"
                showArrow: false
            }
            SettingsRow {
                icon: "qrc:/assets/images/delete_icon.png"
                text: "注销账号"
                note: "注销后无法恢复，请谨慎操作"
            }
        }
    }
}
