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
}
