import QtQuick
import App

// The live order board's header countdown of one vehicle: the vehicle's board state
// (a VehicleStateModel) handed to TemplateCountdownView as it is.
TemplateCountdownView {
    id: root

    /// A VehicleStateModel.
    property var vehicleState

    timestamp: vehicleState ? vehicleState.timestamp : undefined
    normalTemplate: vehicleState ? vehicleState.normalTemplate : undefined
    overTimeTemplate: vehicleState ? vehicleState.overTimeTemplate : undefined
    placeholder: vehicleState ? vehicleState.placeholder : undefined
    iconIndex: vehicleState ? (vehicleState.iconIndex ?? 0) : 0
}
