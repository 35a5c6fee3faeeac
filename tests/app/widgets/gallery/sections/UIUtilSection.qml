pragma ComponentBehavior: Bound
import QtQuick
import App
import Gallery

GallerySection {
    id: section
    component: "UIUtil"

    readonly property var numbers: [1, 9, 10, 99]

    component Markers: Row {
        id: markers

        property string asset
        property color color
        property int size: 30
        property real pixelRatio

        spacing: pixelRatio >= 3 ? 1 : 8
        Repeater {
            model: section.numbers
            MarkerPicture {
                required property int modelData
                asset: markers.asset
                color: markers.color
                number: modelData
                size: markers.size
                pixelRatio: markers.pixelRatio
            }
        }
    }

    GalleryCase {
        caption: "numbered markers 1, 9, 10, 99 shown pixel for pixel: plan, heading, passed at r = 2; plan, heading at r = 3"
        Column {
            x: 8
            y: 8
            spacing: 8
            Markers { asset: "assets/images/plan_marker.png"; color: "#FF7100"; pixelRatio: 2 }
            Markers { asset: "assets/images/heading_marker.png"; color: "#FFFFFF"; pixelRatio: 2 }
            Markers { asset: "assets/images/passed_marker.png"; color: "#98989A"; pixelRatio: 2 }
            Markers { asset: "assets/images/plan_marker.png"; color: "#FF7100"; pixelRatio: 3 }
            Markers { asset: "assets/images/heading_marker.png"; color: "#FFFFFF"; pixelRatio: 3 }
        }
    }
    GalleryCase {
        caption: "order markers: delivery_icon_bg.png at size 25, white, r = 2 and 3"
        Column {
            x: 8
            y: 8
            spacing: 8
            Markers { asset: "assets/images/delivery_icon_bg.png"; color: "#FFFFFF"; size: 25; pixelRatio: 2 }
            Markers { asset: "assets/images/delivery_icon_bg.png"; color: "#FFFFFF"; size: 25; pixelRatio: 3 }
        }
    }
}
