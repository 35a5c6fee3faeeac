import QtQuick
import Gallery

GallerySection {
    component: "DatePickerView"
    widths: [320, 375, 414]
    overlays: ["range-today", "range-across-months", "range-start-only", "single-day",
               "single-day-inset34"]

    function open(index: int) {
        Fixtures.setBottomInset(index === 4 ? 34 : 0);
        if (index === 0)
            Fixtures.showDateSelect("", "");
        else if (index === 1)
            Fixtures.showDateSelect("2026-11-24", "2026-12-05");
        else if (index === 2)
            Fixtures.showDateSelect("2026-08-01", "2026-12-09");
        else
            Fixtures.showDateSelectOne("2026-12-14");
    }
    function close(index: int) {
        Fixtures.setBottomInset(0);
    }

    GalleryCase {
        caption: "DialogUtil.showDateSelect / showDateSelectOne: months, chosen days and 确认查询"
    }
}
