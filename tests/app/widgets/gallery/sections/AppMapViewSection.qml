import QtQuick
import App
import Gallery

GallerySection {
    component: "AppMapView"

    GalleryCase {
        caption: "markers with and without a title, a dotted and a textured line"
        AppMapView {
            x: 16
            y: 8
            width: parent.width - 32
            height: 260
            minZoom: 5
            maxZoom: 25
            rotateGesturesEnabled: false
            tiltGesturesEnabled: false
            markers: [
                { id: "pin", position: { lat: 39.909187, lng: 116.397451 }, icon: "assets/public/marker.png",
                  anchor: [0.5, 1.0], title: "收货地址" },
                { id: "second", position: { lat: 39.9080, lng: 116.4000 }, icon: "assets/public/marker.png",
                  anchor: [0.5, 1.0] }
            ]
            polylines: ({
                dotted: { points: [{ lat: 39.9110, lng: 116.3940 }, { lat: 39.9110, lng: 116.4010 }],
                          width: 7, color: "#FF9800", dotted: true },
                textured: { points: [{ lat: 39.9070, lng: 116.3940 }, { lat: 39.9085, lng: 116.3970 },
                                     { lat: 39.9085, lng: 116.4010 }],
                            width: 7, texture: "assets/public/texture.png" }
            })
            onMapCreated: controller => moveCamera({ target: { lat: 39.909187, lng: 116.397451 }, zoom: 16 }, false)
        }
    }
}
