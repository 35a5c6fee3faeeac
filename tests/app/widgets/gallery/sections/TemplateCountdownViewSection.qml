pragma ComponentBehavior: Bound
import QtQuick
import App
import Gallery

GallerySection {
    id: section
    component: "TemplateCountdownView"
    widths: [320, 375, 414]

    readonly property var vehicles: Fixtures.models("VehicleStateModel", "board_vehicles")

    GalleryCase {
        caption: "board group headers from fixtures/board_vehicles.json (icons 1-4, 5: none, placeholders)"
        Column {
            y: 8
            spacing: 6
            Repeater {
                model: section.vehicles
                LabelRow {
                    id: row
                    required property var modelData
                    name: modelData.vehicleName + " · " + modelData.iconIndex
                    TemplateCountdownView {
                        timestamp: row.modelData.timestamp
                        normalTemplate: row.modelData.normalTemplate
                        overTimeTemplate: row.modelData.overTimeTemplate
                        placeholder: row.modelData.placeholder
                        iconIndex: row.modelData.iconIndex ?? 0
                    }
                }
            }
        }
    }
}
