import QtQuick
import Gallery

GallerySection {
    component: "LoadingOverlay"
    overlays: ["showing"]

    function open(index: int) { Fixtures.showLoading(); }
    function close(index: int) { Fixtures.dismissLoading(); }

    GalleryCase {
        caption: "CommonUtil.showLoading: the loading car over the page"
    }
}
