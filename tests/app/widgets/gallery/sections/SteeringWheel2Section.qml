import QtQuick
import App
import Gallery

GallerySection {
    component: "SteeringWheel2"

    GalleryCase {
        caption: "straight / held a quarter turn left (lower half) / following a finger up and right"
        Row {
            x: 16
            y: 8
            spacing: 23
            SteeringWheel2 {
                width: 110
                height: 110
            }
            SteeringWheel2 {
                id: left
                width: 110
                height: 110
                Component.onCompleted: left.wheelState.touchDown(Qt.point(20, 90))
            }
            SteeringWheel2 {
                id: upRight
                width: 110
                height: 110
                Component.onCompleted: {
                    upRight.wheelState.touchDown(Qt.point(55, 20));
                    upRight.wheelState.touchMoved(Qt.point(95, 25));
                }
            }
        }
    }
}
