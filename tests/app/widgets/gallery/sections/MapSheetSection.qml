import QtQuick
import Gallery

GallerySection {
    component: "MapSheet"
    overlays: ["chooser"]

    function open(index: int) { Fixtures.showMapSheet(); }

    GalleryCase {
        caption: "DialogUtil.showMapSheetWith: the map-app chooser"
    }
}
