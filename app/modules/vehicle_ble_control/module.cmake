# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/vehicle_ble_control_binding.h
    controllers/vehicle_ble_control_controller.h controllers/vehicle_ble_control_controller.cpp
    views/vehicle_ble_control_view.h
  QML
    views/VehicleBleControlView.qml
  QML_TYPE_HEADERS controllers
)
