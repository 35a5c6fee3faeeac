import QtQuick
import Gallery

GallerySection {
    component: "ReassignReasonPick"
    overlays: ["fresh", "chosen-with-text", "fresh-inset34", "escaped-title-inset34"]

    function open(index: int) {
        Fixtures.setBottomInset(index >= 2 ? 34 : 0);
        if (index === 1)
            Fixtures.showReassign("鲜牛奶 2 箱（3 号楼）", "王小明", 7, "客户要求今天下午送达");
        else if (index === 3)
            Fixtures.showReassign("<b>急</b> & 冷链", "李<i>四");
        else
            Fixtures.showReassign("鲜牛奶 2 箱（3 号楼）", "王小明");
    }
    function close(index: int) {
        Fixtures.setBottomInset(0);
    }

    GalleryCase {
        caption: "DialogUtil.showReassign: reasons, free text and 取消 / 确认"
    }
}
