# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/third_vehicle_info_binding.h
    controllers/third_vehicle_info_controller.h controllers/third_vehicle_info_controller.cpp
    controllers/third_vehicle_info_commands.cpp
    controllers/third_vehicle_info_display.h controllers/third_vehicle_info_display.cpp
    views/third_vehicle_info_view.h
  QML
    views/ThirdVehicleInfoView.qml
    views/BottomSheetContent.qml
    views/VehicleHeaderStrip.qml
    views/IconPanelButton.qml
    views/CoverEffectWidget.qml
    views/VehicleChooserTile.qml
  QML_TYPE_HEADERS controllers
)
