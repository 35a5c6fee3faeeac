import QtQuick
import App
import Gallery

GallerySection {
    component: "Joystick"

    GalleryCase {
        caption: "at rest, the panel's size on this screen (width − 100)"
        Joystick {
            x: 50
            y: 8
            size: 275
        }
    }
    GalleryCase {
        caption: "held forward-right / backward-left"
        Row {
            x: 16
            y: 8
            spacing: 23
            Joystick {
                id: forwardRight
                size: 160
                Component.onCompleted: {
                    forwardRight.joystickState.startPosition();
                    forwardRight.joystickState.updatePosition(Qt.point(125, 25));
                }
            }
            Joystick {
                id: backwardLeft
                size: 160
                Component.onCompleted: {
                    backwardLeft.joystickState.startPosition();
                    backwardLeft.joystickState.updatePosition(Qt.point(40, 130));
                }
            }
        }
    }
}
