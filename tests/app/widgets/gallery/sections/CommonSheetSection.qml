import QtQuick
import Gallery

GallerySection {
    component: "CommonSheet"
    overlays: ["two-rows", "four-rows"]

    function open(index: int) {
        Fixtures.showCommonSheet(index === 0 ? ["拍照", "从相册选择"]
                                             : ["车辆故障", "道路不通", "收货人要求改约", "其他原因"]);
    }

    GalleryCase {
        caption: "DialogUtil.showCommonSheet: text rows above 取消"
    }
}
