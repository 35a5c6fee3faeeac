import QtQuick
import Gallery

GallerySection {
    component: "StartUpProgressSheet"
    overlays: ["power_off", "starting", "connecting", "Initializing", "completed", "starting-inset34"]

    function open(index: int) {
        Fixtures.setBottomInset(index === 5 ? 34 : 0);
        Fixtures.showStartUpProgress(index === 5 ? 1 : index);
    }
    function close(index: int) {
        Fixtures.setBottomInset(0);
    }

    GalleryCase {
        caption: "DialogUtil.showStartUpProgress: 开机, 联网, 模块 at each start-up status"
    }
}
