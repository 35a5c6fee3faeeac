import QtQuick
import Gallery

GallerySection {
    component: "ControlSheet"
    overlays: ["remote-control", "cargo-box", "remote-control-inset34"]

    function open(index: int) {
        Fixtures.setBottomInset(index === 2 ? 34 : 0);
        Fixtures.showControlSheet(index === 1 ? 1 : 0);
    }
    function close(index: int) {
        Fixtures.setBottomInset(0);
    }

    GalleryCase {
        caption: "DialogUtil.showControlSheet: square tiles (蓝牙 in the disabled colour) above 取消"
    }
}
