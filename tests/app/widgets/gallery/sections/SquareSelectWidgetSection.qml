import QtQuick
import App
import Gallery

GallerySection {
    component: "SquareSelectWidget"

    GalleryCase {
        caption: "unticked (as created) / ticked after a tap on the square"
        Column {
            x: 16
            y: 8
            spacing: 12
            SquareSelectWidget {
                objectName: "gallerySquareUnticked"
                label: "同时切换该站点下所有车辆"
            }
            SquareSelectWidget {
                id: ticked

                objectName: "gallerySquareTicked"
                label: "不再提示"
                Component.onCompleted: ticked.tickState.toggle()
            }
        }
    }
}
