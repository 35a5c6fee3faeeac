import QtQuick
import App
import Gallery

GallerySection {
    component: "CenteredTitleBar"
    widths: [320, 375, 414]

    GalleryCase {
        caption: "back arrow and shadow"
        CenteredTitleBar {
            title: "订单详情"
            leadingIcon: "qrc:/assets/public/back_arrow.png"
        }
    }
    GalleryCase {
        caption: "title alone, no shadow; a long title"
        CenteredTitleBar {
            title: "站点运营数据看板与配送时效统计"
            shadow: false
        }
    }
    GalleryCase {
        caption: "a long title between the back arrow and a button of the page: it ends in …"
        CenteredTitleBar {
            title: "望京西园三区北门无人配送车零零一号-行程详情"
            leadingIcon: "qrc:/assets/public/back_arrow.png"

            Text {
                anchors.right: parent.right
                anchors.rightMargin: 15
                anchors.verticalCenter: parent.verticalCenter
                text: "进行中"
                color: AppTheme.primaryColor
                font.pixelSize: 15
            }
        }
    }
}
