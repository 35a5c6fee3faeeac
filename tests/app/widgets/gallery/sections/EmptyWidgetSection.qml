import QtQuick
import App
import Gallery

GallerySection {
    component: "EmptyWidget"

    GalleryCase {
        caption: "defaults: \"暂无数据\", 142.5 below the top"
        EmptyWidget {}
    }
    GalleryCase {
        caption: "own text, top 40"
        EmptyWidget {
            emptyString: "点击添加创建新的通知"
            topSpace: 40
        }
    }
}
