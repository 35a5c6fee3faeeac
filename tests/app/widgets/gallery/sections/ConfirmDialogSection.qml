import QtQuick
import Gallery

GallerySection {
    component: "ConfirmDialog"
    widths: [320, 375, 414]
    overlays: ["title-content", "title-only", "one-button", "own-labels", "title-widget-red",
               "content-widget"]

    function open(index: int) {
        const forms = [
            { title: "提示", content: "确认删除?" },
            { title: "确认要打开货箱门锁?" },
            { title: "扫码成功", showCancel: false, confirmBtnTitle: "确认并继续" },
            { title: "取货成功", cancelBtnTitle: "继续扫码", confirmBtnTitle: "返回" },
            { titleWidget: Qt.resolvedUrl("../parts/SampleDialogTitle.qml"), content: "已超过 60 秒未操作车辆",
              mainColor: "red", cancelBtnTitle: "直接退出", confirmBtnTitle: "继续遥控" },
            { title: "温馨提示", contentWidget: Qt.resolvedUrl("../parts/SampleDialogContent.qml"),
              cancelBtnTitle: "不同意", confirmBtnTitle: "同意并登录" }
        ];
        Fixtures.showDialog(forms[index]);
    }

    GalleryCase {
        caption: "DialogUtil.showDialog: " + 6 + " forms, rendered over this page"
    }
}
