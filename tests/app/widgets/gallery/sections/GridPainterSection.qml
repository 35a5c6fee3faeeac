import QtQuick
import App
import Gallery

GallerySection {
    component: "GridPainter"

    GalleryCase {
        caption: "no arrow / forward, pointer at 30° / backward, pointer at −40°"
        Row {
            x: 16
            y: 8
            spacing: 16
            GridPainter {
                width: 104
                height: 104
                gridSpacing: 16
                ringInset: 16
            }
            GridPainter {
                width: 104
                height: 104
                gridSpacing: 16
                ringInset: 16
                arrow: JoystickState.Up
                pointerAngle: 30 * Math.PI / 180
                forward: true
            }
            GridPainter {
                width: 104
                height: 104
                gridSpacing: 16
                ringInset: 16
                arrow: JoystickState.Down
                pointerAngle: -40 * Math.PI / 180
                forward: false
            }
        }
    }
}
