import QtQuick
import Gallery

GallerySection {
    component: "AppUpdateDialog"
    widths: [320, 375]
    overlays: ["with-close", "forced-no-close", "no-description"]

    function open(index: int) {
        const forms = [
            ["2.4.0.12", "1. 车辆通知支持电话通知\n2. 修复已知问题", 1],
            ["2.4.0.12", "本次为强制更新，请升级后继续使用", 0],
            ["2.4.0.12", "", -1]
        ];
        Fixtures.showAppUpdate(forms[index][0], forms[index][1], forms[index][2]);
    }

    GalleryCase {
        caption: "AppUpdateCheck.showUpdate: close control unless forceUpdate is 0"
    }
}
