import QtQuick
import App
import Gallery

GallerySection {
    component: "CustomPressImageBtn"
    // A landscape strip, as the panels hold the buttons at their bottom left.
    widths: [812]

    GalleryCase {
        caption: "forward above back, 165.1 × 82.5: idle / held"
        Row {
            x: 16
            y: 8
            spacing: 40
            Column {
                spacing: 10
                CustomPressImageBtn {
                    objectName: "galleryForward"
                    width: 165.1
                    height: 82.5
                    asset: "assets/svg/direc_forward.svg"
                }
                CustomPressImageBtn {
                    width: 165.1
                    height: 82.5
                    asset: "assets/svg/direc_back.svg"
                }
            }
            Column {
                spacing: 10
                CustomPressImageBtn {
                    id: heldForward
                    width: 165.1
                    height: 82.5
                    asset: "assets/svg/direc_forward.svg"
                    Component.onCompleted: heldForward.pressState.touchDown()
                }
                CustomPressImageBtn {
                    id: heldBack
                    width: 165.1
                    height: 82.5
                    asset: "assets/svg/direc_back.svg"
                    Component.onCompleted: heldBack.pressState.touchDown()
                }
            }
        }
    }
}
