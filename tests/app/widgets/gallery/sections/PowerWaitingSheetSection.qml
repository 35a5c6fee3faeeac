import QtQuick
import Gallery

GallerySection {
    component: "PowerWaitingSheet"
    overlays: ["waiting", "waiting-inset34"]

    function open(index: int) {
        Fixtures.setBottomInset(index === 1 ? 34 : 0);
        Fixtures.showPowerWaiting();
    }
    function close(index: int) {
        Fixtures.setBottomInset(0);
    }

    GalleryCase {
        caption: "DialogUtil.showPowerWaiting for a vehicle that is on: 车辆关机中，请等待"
    }
}
