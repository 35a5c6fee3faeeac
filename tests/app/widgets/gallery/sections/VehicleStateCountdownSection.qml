pragma ComponentBehavior: Bound
import QtQuick
import App
import Gallery

GallerySection {
    id: section
    component: "VehicleStateCountdown"

    readonly property var vehicles: Fixtures.models("VehicleStateModel", "board_vehicles")

    GalleryCase {
        caption: "board headers from fixtures/board_vehicles.json: templates, and placeholders (last two)"
        Column {
            y: 8
            spacing: 6
            Repeater {
                model: section.vehicles
                LabelRow {
                    id: row
                    required property var modelData
                    name: modelData.vehicleName
                    VehicleStateCountdown { vehicleState: row.modelData }
                }
            }
        }
    }
}
