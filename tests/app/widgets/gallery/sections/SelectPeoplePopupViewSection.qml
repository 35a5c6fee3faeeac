import QtQuick
import Gallery

GallerySection {
    component: "SelectPeoplePopupView"
    widths: [320, 375, 414]
    overlays: ["some-ticked", "none-ticked-inset34"]

    function open(index: int) {
        Fixtures.setBottomInset(index === 1 ? 34 : 0);
        Fixtures.showSelectPeople(index === 0 ? [503, 501] : []);
    }
    function close(index: int) {
        Fixtures.setBottomInset(0);
    }

    GalleryCase {
        caption: "DialogUtil.showSelectPeople: the butlers with their tags, 全选/取消 and 确定"
    }
}
